// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Code page 866: the table against the system's iconv converter, the
// reverse lookup, UTF-8 output and the compile-time text converter.
#include "base/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <set>
#include <string>

namespace tochki::test {
namespace {

using cp866::AppendUtf8;
using cp866::FromUnicode;
using cp866::Text;
using cp866::ToUnicode;
using cp866::Utf8Length;

// The upper half (bytes 128..255) converted by iconv, as UTF-8.
std::string IconvUtf8(uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* pin = in;
  char* pout = out;
  size_t nin = 1, nout = sizeof out;
  size_t r = iconv(cd, &pin, &nin, &pout, &nout);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return {};
  return std::string(out, static_cast<size_t>(pout - out));
}

TEST(Cp866, UpperHalfAndAsciiMatchIconv) {
  if (IconvUtf8(0x80).empty()) GTEST_SKIP() << "no CP866 converter in iconv";
  for (int b = 0x20; b < 256; ++b) {
    if (b == 0x7F) continue;  // drawn as ⌂ here, DEL to iconv
    std::string mine;
    int n = AppendUtf8(static_cast<uint8_t>(b), mine);
    EXPECT_EQ(mine, IconvUtf8(static_cast<uint8_t>(b))) << "byte " << b;
    EXPECT_EQ(n, static_cast<int>(mine.size()));
    EXPECT_EQ(n, Utf8Length(static_cast<uint8_t>(b)));
  }
}

TEST(Cp866, ControlBytesShowPcGlyphs) {
  std::string s;
  for (uint8_t b : {uint8_t{1}, uint8_t{3}, uint8_t{13}, uint8_t{27}, uint8_t{31}, uint8_t{127}}) {
    AppendUtf8(b, s);
  }
  EXPECT_EQ(s, "☺♥♪←▼⌂");
  EXPECT_EQ(ToUnicode(0), U' ');
}

TEST(Cp866, FromUnicodeInvertsTheTableForBytes32To255) {
  std::set<char32_t> seen;
  for (int b = 32; b < 256; ++b) {
    char32_t cp = ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "glyph of byte " << b << " repeats";
    EXPECT_EQ(FromUnicode(cp), std::optional<uint8_t>(static_cast<uint8_t>(b)));
  }
  // Glyphs of control bytes never become control keys; foreign characters none.
  for (char32_t cp : {U'☺', U'♥', U'←', U'\r', U'\0', U'€', U'ä', U'😀', char32_t{0x110000}}) {
    EXPECT_EQ(FromUnicode(cp), std::nullopt) << static_cast<uint32_t>(cp);
  }
}

TEST(Cp866, TextConvertsAtCompileTime) {
  static constexpr Text kHeading("Введите исходные данные:");
  static_assert(kHeading.View().size() == 24);
  static_assert(Text("X центра окружности : ").View().size() == 22);
  static_assert(Text("Сколько точек обсчитывать (не более 1000) : ").View().size() == 44);
  static_assert(Text("АЯаяпрЁё№ \r\n").View() ==
                std::string_view("\x80\x9F\xA0\xEF\xAF\xE0\xF0\xF1\xFC \r\n"));
  static_assert(Text("").View().empty());
  std::string back;
  for (char c : kHeading.View()) AppendUtf8(static_cast<uint8_t>(c), back);
  EXPECT_EQ(back, "Введите исходные данные:");
}

// A whole text: an ASCII one as it is, any other byte by byte, control
// bytes as their glyphs like a single byte's.
TEST(Cp866, TextsAppendAsUtf8) {
  struct Case {
    std::string_view cp866, utf8;
  };
  static constexpr Text kHeader("Номер     X");
  const Case cases[] = {
      {"", ""},
      {"    1  0.1250   -3.0000     2", "    1  0.1250   -3.0000     2"},
      {kHeader.View(), "Номер     X"},
      {std::string_view("a\x01"
                        "b\x7F",
                        4),
       "a☺b⌂"},
      {std::string_view("\0", 1), " "},
  };
  for (const Case& c : cases) {
    std::string out = "head:";
    cp866::AppendUtf8(c.cp866, out);
    EXPECT_EQ(out, "head:" + std::string(c.utf8));
  }
}

// A text converted whole is the bytes converted one by one, whatever its
// length and wherever a byte that is not its own UTF-8 stands: the whole
// text is looked at eight bytes a step, the last step overlapping.
TEST(Cp866, TextsAppendAsTheirBytes) {
  auto byte_by_byte = [](std::string_view text) {
    std::string out;
    for (char c : text) AppendUtf8(static_cast<uint8_t>(c), out);
    return out;
  };
  auto whole = [](std::string_view text) {
    std::string out;
    cp866::AppendUtf8(text, out);
    return out;
  };
  for (size_t length = 0; length <= 40; ++length) {
    std::string text(length, 'a');
    for (size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        text[at] = static_cast<char>(b);
        ASSERT_EQ(whole(text), byte_by_byte(text))
            << "byte " << b << " at " << at << " of " << length;
      }
      text[at] = static_cast<char>(0x20 + at % 95);
    }
    ASSERT_EQ(whole(text), text);
  }
  std::mt19937_64 rng(866);
  for (int c = 0; c < 20000; ++c) {
    std::string text(rng() % 64, ' ');
    for (char& ch : text) ch = static_cast<char>(rng() % 4 == 0 ? rng() : 0x20 + rng() % 95);
    ASSERT_EQ(whole(text), byte_by_byte(text)) << c;
  }
}

}  // namespace
}  // namespace tochki::test
