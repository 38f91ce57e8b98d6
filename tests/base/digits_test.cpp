// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The digit writer and readers every layer shares: leading zeros and the
// ends of the 64-bit range when writing; every byte's value when reading;
// the ends of 32 bits in both bases; the writer against printf.
#include "base/digits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tochki::test {
namespace {

// PutDecimal writes backwards from end and returns its first character, so the text is the range
// from that pointer to end, with no terminator. The 24 bytes leave room for the 20 digits of
// UINT64_MAX.
std::string Written(uint64_t v, int min_digits) {
  char buf[24];
  char* const end = buf + sizeof buf;
  return std::string(PutDecimal(v, min_digits, end), end);
}

TEST(Digits, PutDecimalWritesEveryDigitAndTheLeadingZeros) {
  EXPECT_EQ(Written(0, 1), "0");
  EXPECT_EQ(Written(0, 0), "0");
  EXPECT_EQ(Written(0, 3), "000");
  EXPECT_EQ(Written(7, 3), "007");
  EXPECT_EQ(Written(1234, 2), "1234");
  EXPECT_EQ(Written(UINT64_MAX, 1), "18446744073709551615");
  EXPECT_EQ(Written(10000000000000000000u, 20), "10000000000000000000");
  static_assert(HexDigit(0) == '0' && HexDigit(10) == 'A' && HexDigit(0x1F) == 'F');
  // Against printf: every value below 10^5, and each power of ten, one
  // below it and one above, at every width.
  std::vector<uint64_t> values;
  for (uint64_t v = 0; v < 100000; ++v) values.push_back(v);
  for (uint64_t p = 10; p <= 10000000000000000000u; p *= 10) {
    values.insert(values.end(), {p - 1, p, p + 1});
    if (p > UINT64_MAX / 10) break;
  }
  values.push_back(UINT64_MAX);
  // Where the digits left go from 64-bit to 32-bit arithmetic.
  for (uint64_t m = 1; m <= 100000000; m *= 100) {
    for (uint64_t v = uint64_t{UINT32_MAX} * m - 3 * m; v <= uint64_t{UINT32_MAX} * m + 3 * m;
         v += m) {
      values.insert(values.end(), {v - 1, v, v + 1});
    }
  }
  for (const uint64_t v : values) {
    for (int width = 0; width <= 21; width += v < 100000 ? 7 : 1) {
      char want[32];
      (void)std::snprintf(want, sizeof want, "%0*llu", width, static_cast<unsigned long long>(v));
      ASSERT_EQ(Written(v, width), want) << v << " " << width;
    }
  }
}

TEST(Digits, EveryByteReadsAsItsDigitOrNone) {
  const std::string_view hex = "0123456789abcdef", upper = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    // Where char is signed, bytes 128 to 255 arrive here as negative values, and the readers must
    // still answer -1 for them.
    const char c = static_cast<char>(b);
    const size_t lower_at = hex.find(c), upper_at = upper.find(c);
    const int want_hex = lower_at != std::string_view::npos   ? static_cast<int>(lower_at)
                         : upper_at != std::string_view::npos ? static_cast<int>(upper_at)
                                                              : -1;
    EXPECT_EQ(HexValue(c), want_hex) << b;
    // The decimal answer follows from the hexadecimal one: '7' is 7 in both, while 'a' is 10 in
    // base 16 and so -1 here.
    EXPECT_EQ(DecimalValue(c), want_hex >= 0 && want_hex < 10 ? want_hex : -1) << b;
  }
}

TEST(Digits, ParseUnsigned32TakesExactly32Bits) {
  struct Case {
    std::string_view digits;
    unsigned base;
    std::optional<uint32_t> value;
  };
  // Leading zeros do not count towards the limit; the value does. 4294967296 is the first value
  // too large, and 99999999999999999999 would not fit even 64 bits, so an overflow check made only
  // after the last digit would miss it.
  const Case cases[] = {
      {"0", 10, 0},
      {"000000000000000000000042", 10, 42},
      {"4294967295", 10, UINT32_MAX},
      {"4294967296", 10, std::nullopt},
      {"99999999999999999999", 10, std::nullopt},
      {"FFFFFFFF", 16, UINT32_MAX},
      {"0000000ffffffff", 16, UINT32_MAX},
      {"100000000", 16, std::nullopt},
      {"3E8", 16, 1000},
      {"", 10, std::nullopt},
      {"", 16, std::nullopt},
      {"12a", 10, std::nullopt},
      {"+1", 10, std::nullopt},
      {"-1", 16, std::nullopt},
      {"1 ", 10, std::nullopt},
      {"g", 16, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUnsigned32(c.digits, c.base), c.value)
        << '"' << c.digits << "\" base " << c.base;
  }
}

}  // namespace
}  // namespace tochki::test
