// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Which bytes make a UTF-8 character: the edges of each length, the
// overlong forms, the surrogates, what lies above U+10FFFF, a wrong or a
// missing continuation byte; then every sequence of up to three bytes (and
// every four-byte start) against a reference that decodes loosely and asks
// whether the code point is a character and the sequence its shortest form;
// every character written back.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tochki::test {
namespace {

TEST(Utf8, SequenceLengthTakesWellFormedCharactersOnly) {
  struct Case {
    std::string_view bytes;
    size_t length;
  };
  const Case cases[] = {
      {"A", 1},
      {std::string_view("\0", 1), 1},
      {"\x7f", 1},
      // The first and the last of each length.
      {"\xc2\x80", 2},
      {"\xdf\xbf", 2},
      {"\xe0\xa0\x80", 3},
      {"\xef\xbf\xbf", 3},
      {"\xf0\x90\x80\x80", 4},
      {"\xf4\x8f\xbf\xbf", 4},
      // Overlong forms: the same code point in more bytes than it needs.
      {"\xc0\x80", 0},
      {"\xc1\xbf", 0},
      {"\xe0\x9f\xbf", 0},
      {"\xf0\x8f\xbf\xbf", 0},
      // The surrogates, and the characters on either side of them.
      {"\xed\x9f\xbf", 3},
      {"\xed\xa0\x80", 0},
      {"\xed\xbf\xbf", 0},
      {"\xee\x80\x80", 3},
      // Above U+10FFFF.
      {"\xf4\x90\x80\x80", 0},
      {"\xf5\x80\x80\x80", 0},
      {"\xff", 0},
      // A continuation byte alone, a wrong one, a missing one.
      {"\x80", 0},
      {"\xbf", 0},
      {"\xc2\x41", 0},
      {"\xc2\xc0", 0},
      {"\xe2\x82\x41", 0},
      {"\xf0\x9f\x99\x41", 0},
      {"\xc2", 0},
      {"\xe2\x82", 0},
      {"\xf0\x9f\x99", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::SequenceLength(c.bytes, 0), c.length) << testing::PrintToString(c.bytes);
    // The same bytes after another character: `at` is where to look, and
    // the text's end still bounds the sequence.
    const std::string after = "\xd1\x84" + std::string(c.bytes);
    EXPECT_EQ(utf8::SequenceLength(after, 2), c.length) << testing::PrintToString(c.bytes);
  }
}

// The reference: the code point the lead byte's count of ones says (no
// ranges narrowed), then whether it is a character (not a surrogate, at
// most U+10FFFF) written in as few bytes as it needs. 0 for a malformed
// sequence.
size_t ReferenceLength(std::string_view s, char32_t& cp) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  const size_t n = b0 < 0x80   ? 1
                   : b0 < 0xC0 ? 0
                   : b0 < 0xE0 ? 2
                   : b0 < 0xF0 ? 3
                   : b0 < 0xF8 ? 4
                               : 0;
  if (n == 0 || n > s.size()) return 0;
  cp = n == 1 ? b0 : b0 & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[k]);
    if (b < 0x80 || b > 0xBF) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  const size_t shortest = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  const bool character = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  return character && shortest == n ? n : 0;
}

// The code point of a well-formed sequence as the key decoder builds it:
// LeadOf's bits, then six bits from each continuation byte.
char32_t Decoded(std::string_view s) {
  const utf8::Lead lead = utf8::LeadOf(static_cast<uint8_t>(s[0]));
  char32_t cp = lead.bits;
  for (size_t k = 1; k < lead.length; ++k) cp = cp << 6 | (static_cast<uint8_t>(s[k]) & 0x3F);
  return cp;
}

void ExpectAsReference(std::string_view s) {
  char32_t cp = 0;
  const size_t expected = ReferenceLength(s, cp);
  const size_t got = utf8::SequenceLength(s, 0);
  ASSERT_EQ(got, expected) << testing::PrintToString(s);
  if (got > 0) {
    ASSERT_EQ(Decoded(s), cp) << testing::PrintToString(s);
  }
}

TEST(Utf8, EverySequenceOfUpToThreeBytesIsReadAsTheReferenceReadsIt) {
  std::string s(3, '\0');
  for (unsigned b0 = 0; b0 < 256; ++b0) {
    s[0] = static_cast<char>(b0);
    ExpectAsReference(std::string_view(s).substr(0, 1));
    for (unsigned b1 = 0; b1 < 256; ++b1) {
      s[1] = static_cast<char>(b1);
      ExpectAsReference(std::string_view(s).substr(0, 2));
      for (unsigned b2 = 0; b2 < 256; ++b2) {
        s[2] = static_cast<char>(b2);
        ExpectAsReference(s);
      }
    }
  }
}

TEST(Utf8, EveryFourByteStartIsReadAsTheReferenceReadsIt) {
  // Every lead and second byte; the third and fourth at the continuation
  // range's edges and just outside it.
  const uint8_t edges[] = {0x7F, 0x80, 0xBF, 0xC0};
  std::string s(4, '\0');
  for (unsigned b0 = 0xF0; b0 < 256; ++b0) {
    for (unsigned b1 = 0; b1 < 256; ++b1) {
      for (const uint8_t b2 : edges) {
        for (const uint8_t b3 : edges) {
          s = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2),
               static_cast<char>(b3)};
          ExpectAsReference(s);
        }
      }
    }
  }
}

// Every character written and read back: the bytes Append adds are one
// well-formed sequence, EncodedLength long, of that very code point.
TEST(Utf8, EveryCharacterAppendedReadsBack) {
  std::string s;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp == 0xD800) cp = 0xE000;  // the surrogates are no characters
    s.clear();
    const int n = utf8::Append(cp, s);
    ASSERT_EQ(n, utf8::EncodedLength(cp)) << static_cast<uint32_t>(cp);
    ASSERT_EQ(s.size(), static_cast<size_t>(n)) << static_cast<uint32_t>(cp);
    ASSERT_EQ(utf8::SequenceLength(s, 0), s.size()) << static_cast<uint32_t>(cp);
    ASSERT_EQ(Decoded(s), cp) << static_cast<uint32_t>(cp);
  }
  s.clear();
  utf8::Append(0x2800 + 0xFF, s);  // the last Braille pattern, as the plot draws it
  EXPECT_EQ(s, "\xe2\xa3\xbf");
}

TEST(Utf8, CharactersCountsWhatIsNotAContinuationByte) {
  EXPECT_EQ(utf8::Characters(""), 0u);
  EXPECT_EQ(utf8::Characters("--seed"), 6u);
  EXPECT_EQ(utf8::Characters("--\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb"), 6u);  // --файл
  EXPECT_EQ(utf8::Characters("\xe2\xa0\x80\xf0\x9f\x99\x82"), 2u);        // ⠀🙂
}

}  // namespace
}  // namespace tochki::test
