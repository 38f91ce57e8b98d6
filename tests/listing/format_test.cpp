// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// IntToText's fields, and a listing row kept whole in a short string.
#include "listing/format.h"

#include <gtest/gtest.h>

#include <string>

#include "real/fixed_text.h"

namespace tochki::test {
namespace {

TEST(IntToText, Examples) {
  struct Case {
    int32_t value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {7, 5, "    7"},
      {7, 6, "     7"},
      {1000, 5, " 1000"},
      {123456, 5, "123456"},
      {0, 0, "0"},
      {0, 3, "  0"},
      {-5, 3, " -5"},
      {-12345, 5, "-12345"},
      {2147483647, 0, "2147483647"},
      {-2147483647 - 1, 12, " -2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntToText(c.value, c.width).View(), c.text) << c.value << " at " << c.width;
  EXPECT_EQ(IntToText(1, 255).View(), std::string(254, ' ') + "1");
}

// Storing or appending a longer text keeps its first 255 bytes.
TEST(ShortString, KeepsTheFirst255Bytes) {
  std::string long_text;
  for (int k = 0; k < 300; ++k) long_text += static_cast<char>('a' + k % 26);
  ShortString s(long_text);
  EXPECT_EQ(s.View(), long_text.substr(0, 255));
  s.Assign("12345");
  EXPECT_EQ(s.View(), "12345");  // storing replaces the whole content
  s.Append(long_text);
  EXPECT_EQ(s.View(), "12345" + long_text.substr(0, 250));
  s.Append("x");
  EXPECT_EQ(s.Length(), 255);
  // The widest row of the listing (5 + 45 + 45 + 6) is kept whole.
  ShortString row = IntToText(1000, 5);
  row.Append(RealToText(-Real::Largest(), 10, 4));
  row.Append(RealToText(-Real::Largest(), 10, 4));
  row.Append(IntToText(2, 6));
  EXPECT_EQ(row.Length(), 101);
}

}  // namespace
}  // namespace tochki::test
