// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Code page 866: the program's one-byte character set (Latin ASCII in the
// lower half, Cyrillic letters and box drawing in the upper half).
//
//   ToUnicode(byte)      the character drawn for a cell byte; bytes 0..31 and
//                        127 map to their PC glyphs (☺ ☻ ♥ ... ▼, ⌂), 0 to a blank
//   AppendUtf8(byte, s)  that character as UTF-8 (1 to 3 bytes), for the terminal
//   AppendUtf8(text, s)  a whole text of code page 866 bytes as UTF-8, for files
//   FromUnicode(cp)      the byte whose glyph is `cp`, for typed characters;
//                        only bytes 32..255 are answered, so a typed ☺ never
//                        turns into a control key
//   Text("...")          a UTF-8 string literal converted at compile time to
//                        code page 866 bytes; a character outside the code page
//                        is a compile error. Use: constexpr cp866::Text kHi("Привет");
//                        kHi.View() is the std::string_view of its bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace tochki::cp866 {

// Unicode code point of each byte's glyph.
inline constexpr std::array<char16_t, 256> kToUnicode = {
    // 0x00..0x1F: the PC glyphs of the control bytes
    u' ',
    u'☺',
    u'☻',
    u'♥',
    u'♦',
    u'♣',
    u'♠',
    u'•',
    u'◘',
    u'○',
    u'◙',
    u'♂',
    u'♀',
    u'♪',
    u'♫',
    u'☼',
    u'►',
    u'◄',
    u'↕',
    u'‼',
    u'¶',
    u'§',
    u'▬',
    u'↨',
    u'↑',
    u'↓',
    u'→',
    u'←',
    u'∟',
    u'↔',
    u'▲',
    u'▼',
    // 0x20..0x7F: ASCII, 0x7F drawn as ⌂
    u' ',
    u'!',
    u'"',
    u'#',
    u'$',
    u'%',
    u'&',
    u'\'',
    u'(',
    u')',
    u'*',
    u'+',
    u',',
    u'-',
    u'.',
    u'/',
    u'0',
    u'1',
    u'2',
    u'3',
    u'4',
    u'5',
    u'6',
    u'7',
    u'8',
    u'9',
    u':',
    u';',
    u'<',
    u'=',
    u'>',
    u'?',
    u'@',
    u'A',
    u'B',
    u'C',
    u'D',
    u'E',
    u'F',
    u'G',
    u'H',
    u'I',
    u'J',
    u'K',
    u'L',
    u'M',
    u'N',
    u'O',
    u'P',
    u'Q',
    u'R',
    u'S',
    u'T',
    u'U',
    u'V',
    u'W',
    u'X',
    u'Y',
    u'Z',
    u'[',
    u'\\',
    u']',
    u'^',
    u'_',
    u'`',
    u'a',
    u'b',
    u'c',
    u'd',
    u'e',
    u'f',
    u'g',
    u'h',
    u'i',
    u'j',
    u'k',
    u'l',
    u'm',
    u'n',
    u'o',
    u'p',
    u'q',
    u'r',
    u's',
    u't',
    u'u',
    u'v',
    u'w',
    u'x',
    u'y',
    u'z',
    u'{',
    u'|',
    u'}',
    u'~',
    u'⌂',
    // 0x80..0xAF: А..Я, а..п
    u'А',
    u'Б',
    u'В',
    u'Г',
    u'Д',
    u'Е',
    u'Ж',
    u'З',
    u'И',
    u'Й',
    u'К',
    u'Л',
    u'М',
    u'Н',
    u'О',
    u'П',
    u'Р',
    u'С',
    u'Т',
    u'У',
    u'Ф',
    u'Х',
    u'Ц',
    u'Ч',
    u'Ш',
    u'Щ',
    u'Ъ',
    u'Ы',
    u'Ь',
    u'Э',
    u'Ю',
    u'Я',
    u'а',
    u'б',
    u'в',
    u'г',
    u'д',
    u'е',
    u'ж',
    u'з',
    u'и',
    u'й',
    u'к',
    u'л',
    u'м',
    u'н',
    u'о',
    u'п',
    // 0xB0..0xDF: shades, box drawing, blocks
    u'░',
    u'▒',
    u'▓',
    u'│',
    u'┤',
    u'╡',
    u'╢',
    u'╖',
    u'╕',
    u'╣',
    u'║',
    u'╗',
    u'╝',
    u'╜',
    u'╛',
    u'┐',
    u'└',
    u'┴',
    u'┬',
    u'├',
    u'─',
    u'┼',
    u'╞',
    u'╟',
    u'╚',
    u'╔',
    u'╩',
    u'╦',
    u'╠',
    u'═',
    u'╬',
    u'╧',
    u'╨',
    u'╤',
    u'╥',
    u'╙',
    u'╘',
    u'╒',
    u'╓',
    u'╫',
    u'╪',
    u'┘',
    u'┌',
    u'█',
    u'▄',
    u'▌',
    u'▐',
    u'▀',
    // 0xE0..0xFF: р..я, Ё ё Є є Ї ї Ў ў, signs, no-break space
    u'р',
    u'с',
    u'т',
    u'у',
    u'ф',
    u'х',
    u'ц',
    u'ч',
    u'ш',
    u'щ',
    u'ъ',
    u'ы',
    u'ь',
    u'э',
    u'ю',
    u'я',
    u'Ё',
    u'ё',
    u'Є',
    u'є',
    u'Ї',
    u'ї',
    u'Ў',
    u'ў',
    u'°',
    u'∙',
    u'·',
    u'√',
    u'№',
    u'¤',
    u'■',
    u'\u00A0',
};

constexpr char32_t ToUnicode(uint8_t byte) {
  return kToUnicode[byte];
}

// The byte 32..255 whose glyph is `cp`; none for every other code point.
constexpr std::optional<uint8_t> FromUnicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
  for (int b = 0x7F; b < 256; ++b) {
    if (kToUnicode[b] == cp) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

// Appends the UTF-8 of the byte's glyph to `out`; returns the bytes added.
int AppendUtf8(uint8_t byte, std::string& out);

// Appends the UTF-8 of every byte's glyph of `text` to `out`. A text of
// ASCII letters only (the usual listing row) is its own UTF-8 and is
// appended whole.
void AppendUtf8(std::string_view text, std::string& out);

// The same as a text of its own.
std::string ToUtf8(std::string_view text);

// Length in bytes of the UTF-8 of the byte's glyph (1 for ASCII, 2 or 3).
constexpr int Utf8Length(uint8_t byte) {
  return utf8::EncodedLength(kToUnicode[byte]);
}

// A UTF-8 literal as code page 866 bytes, converted at compile time.
template <std::size_t N>
struct Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  consteval Text(const char (&utf8)[N]) {  // NOLINT: implicit on purpose
    std::size_t k = 0;
    while (k + 1 < N) {  // the last element is the literal's terminating NUL
      char32_t cp = Next(utf8, k);
      std::optional<uint8_t> b =
          cp < 0x20 ? std::optional<uint8_t>(static_cast<uint8_t>(cp)) : FromUnicode(cp);
      if (!b) throw "character outside code page 866";
      bytes[size++] = static_cast<char>(*b);
    }
  }

  constexpr std::string_view View() const { return std::string_view(bytes.data(), size); }
  constexpr operator std::string_view() const { return View(); }  // NOLINT

 private:
  // The code point of the well-formed character at s[k] (utf8::SequenceLength
  // says how long it is), k moved past it.
  static constexpr char32_t Next(const char (&s)[N], std::size_t& k) {
    const std::size_t length = utf8::SequenceLength(std::string_view(s, N - 1), k);
    if (length == 0) throw "malformed or truncated UTF-8";
    char32_t cp = utf8::LeadOf(static_cast<uint8_t>(s[k])).bits;
    for (std::size_t m = 1; m < length; ++m) cp = cp << 6 | (static_cast<uint8_t>(s[k + m]) & 0x3F);
    k += length;
    return cp;
  }
};

}  // namespace tochki::cp866
