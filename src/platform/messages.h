// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's messages outside the run (the command line, the refusals at
// start-up) in the user's language, through gettext: text domain "tochki",
// translations in po/<language>.po, built to tochki.mo files.
//
// A text for the user goes through Tr() (or TrN(), with a number in it)
// where it is used; a text kept in a
// table is marked with TrLater() there and goes through Tr() where it is
// shown. xgettext collects both marks (po/CMakeLists.txt, target pot). The
// run's own screens never go through here: they are Russian whatever the
// locale.
#pragma once

#include <libintl.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tochki {

// format_arg: a translated printf format is checked against the arguments
// as the original would be.
__attribute__((format_arg(1))) inline const char* Tr(const char* text) {
  return gettext(text);
}

// The form of a text with a number `n` in it that the language gives n:
// `one` or `many` in English, three forms in Russian.
__attribute__((format_arg(1), format_arg(2))) inline const char* TrN(const char* one,
                                                                     const char* many,
                                                                     unsigned long n) {
  return ngettext(one, many, n);
}

// `text` with its placeholders filled in, in one pass: "%1" to "%9" stand
// for args[0] to args[8], and "%s" for args[0] (a text with one string in
// it). What is put in is never read again, so a '%' in an argument is only
// text; a placeholder with no argument, and any other '%', stay as they are.
inline std::string FillIn(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string s;
  s.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char next = k + 1 < text.size() ? text[k + 1] : '\0';
    const size_t n = next == 's' ? 0 : static_cast<size_t>(next - '1');
    if (text[k] == '%' && (next == 's' || (next >= '1' && next <= '9')) && n < args.size()) {
      s += args.begin()[n];
      ++k;
    } else {
      s += text[k];
    }
  }
  return s;
}

// `text` with its "%s" replaced by `arg`: for a translated text with one
// string in it (not printf, so a '%' in `arg` is only text).
inline std::string WithArg(std::string_view text, std::string_view arg) {
  return FillIn(text, {arg});
}

// The length of the well-formed UTF-8 sequence that starts text[at] (its
// shortest form, no surrogate, at most U+10FFFF), or 0 when none does.
inline size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at + n > text.size() || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// `text` as it may be shown on a terminal: each byte of a control
// character becomes a backslash and three octal digits, so a name or an
// argument cannot send the terminal a command through a message. Control
// characters are C0 and DEL, and C1 (U+0080 to U+009F) both as UTF-8 and
// as a byte 0x80 to 0x9F outside a UTF-8 character, which a terminal of
// 8-bit characters takes as one (0x9B there begins a command as ESC [
// does). The rest, UTF-8 or not, is shown as it is.
inline std::string Shown(std::string_view text) {
  static constexpr char kOctal[] = "01234567";
  std::string s;
  s.reserve(text.size());
  const auto escape = [&s](unsigned char byte) {
    s += '\\';
    s += kOctal[byte >> 6];
    s += kOctal[(byte >> 3) & 7];
    s += kOctal[byte & 7];
  };
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const size_t n = Utf8Length(text, at);
    if (n == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
      escape(byte);
      escape(static_cast<unsigned char>(text[at + 1]));
    } else if (n > 0) {
      s.append(text.substr(at, n));
    } else if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
      escape(byte);
    } else {
      s += static_cast<char>(byte);
    }
    at += n > 0 ? n : 1;
  }
  return s;
}

constexpr const char* TrLater(const char* text) {
  return text;
}

}  // namespace tochki
