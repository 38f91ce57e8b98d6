// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The pictures' numbers as text: the coordinates' hand-rounded two decimals
// against printf, and the typeset texts against printf's own digits with a
// true minus sign.
#include "export/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tochki::test {
namespace {

// The coordinates' text is printf's "%.2f" of the clamped value: over random
// values of every size the page can hold, exact ties of the binary value
// (k/8: printf rounds them to even), values a hair either side of a tie,
// negative values that round to zero ("-0.00"), the clamp's ends, and each
// length of the whole part at its ends (9.995 rounding up to "10.00").
TEST(NumberText, PixelTextIsPrintfsTwoDecimals) {
  auto printf_text = [](double v) {
    char buf[64];
    (void)std::snprintf(buf, sizeof buf, "%.2f", std::clamp(v, -1e6, 1e6));
    return std::string(buf);
  };
  std::vector<double> values = {0.0, -0.0, -0.001, -0.004, 0.005, -0.005, 1e6, -1e6, 2e6, -3e9};
  for (int k = -80; k <= 80; ++k) {
    const double tie = k / 8.0;
    values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9)});
  }
  for (double p = 1; p <= 1e6; p *= 10) {
    for (double v : {p, p - 0.005, p - 0.01, p + 0.005}) {
      values.insert(values.end(), {v, -v, std::nextafter(v, 0.0), std::nextafter(v, 1e9)});
    }
  }
  std::mt19937_64 gen(20261223);
  for (int k = 0; k < 200000; ++k) {
    const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-3, 6)(gen));
    values.push_back(std::uniform_real_distribution<double>(-scale, scale)(gen));
    // Decimal ties that are not binary ones: x.xx5 as the nearest double.
    values.push_back(std::round(values.back() * 1000) / 1000 + 0.0005 * (k % 2 ? 1 : -1));
  }
  for (double v : values) ASSERT_EQ(PixelText(v), printf_text(v)) << std::hexfloat << v;
  EXPECT_EQ(PixelText(std::nan("")), "0.00");
  EXPECT_EQ(PixelText(HUGE_VAL), "0.00");
}

// printf's rounding (a binary tie to even, -0.05 being a hair beyond the
// tie), a minus as U+2212 and none on a value that rounds to zero, the
// largest double in full, and 0 for what is not a number.
TEST(NumberText, FixedDecimals) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {2.5, 0, "2"},       {-1.25, 1, "−1.2"},
      {-0.05, 1, "−0.1"},  {-0.04, 1, "0.0"},
      {-0.0, 2, "0.00"},   {99.95, 1, "100.0"},
      {3.7, -1, "4"},      {std::nan(""), 2, "0.00"},
      {-HUGE_VAL, 0, "0"}, {1e20, 0, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.v, c.decimals), c.text) << c.v;
  const std::string largest = FixedText(-1.7976931348623157e308, 3);
  EXPECT_TRUE(largest.starts_with("−179769313486231570")) << largest;
  EXPECT_EQ(largest.size(), std::string("−").size() + 309 + 4);
  EXPECT_TRUE(largest.ends_with(".000")) << largest;
}

// The hand-rounded digits against printf's over every number of decimals an
// axis takes (0 to 17) and values of every size around them: random ones,
// exact binary ties at each decimal place (printf rounds them to even),
// the doubles next to them, decimal ties that are not binary ones, values
// that round to zero either side, and products reaching 2^52, where printf
// takes over.
TEST(NumberText, FixedDecimalsAreThoseOfPrintfEverywhere) {
  auto printf_text = [](double v, int decimals) {
    char buf[400];
    (void)std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string text = buf;
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
      text.erase(0, 1);
    }
    return WithTrueMinus(text);
  };
  std::mt19937_64 gen(20270104);
  for (int decimals = 0; decimals <= 17; ++decimals) {
    std::vector<double> values = {0.0, -0.0, std::ldexp(1.0, 52) / std::pow(10.0, decimals)};
    values.push_back(std::nextafter(values.back(), 0.0));
    for (int k = -64; k <= 64; ++k) {
      // k / 2^(decimals + 1) x 10^-decimals' neighbours: ties where exact.
      const double tie = std::ldexp(k, -(decimals + 3)) + k;
      values.insert(values.end(), {tie, std::nextafter(tie, 1e300), std::nextafter(tie, -1e300)});
    }
    for (int k = 0; k < 4000; ++k) {
      const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-8, 15)(gen));
      const double v = std::uniform_real_distribution<double>(-scale, scale)(gen);
      const double step = std::pow(10.0, -decimals);
      values.insert(values.end(), {v, (std::round(v / step) + (k % 2 ? 0.5 : -0.5)) * step,
                                   step * (k % 2 ? 0.49 : -0.51)});
    }
    for (double v : values) {
      ASSERT_EQ(FixedText(v, decimals), printf_text(v, decimals))
          << std::hexfloat << v << " " << decimals;
      ASSERT_EQ(FixedText(-v, decimals), printf_text(-v, decimals))
          << std::hexfloat << -v << " " << decimals;
    }
  }
}

// "%.*g" and "%#.*g": trailing zeros kept or dropped, the point that "%#g"
// leaves at the end dropped, a true minus on the mantissa and the
// exponent's sign as printf writes it.
TEST(NumberText, SignificantDigits) {
  using enum TrailingZeros;
  const struct {
    double v;
    int digits;
    TrailingZeros zeros;
    const char* text;
  } cases[] = {
      {0.0001234567, 4, kDropped, "0.0001235"},
      {-1.5e-7, 3, kDropped, "−1.5e-07"},
      {-1.5e-7, 3, kKept, "−1.50e-07"},
      {1.0, 5, kKept, "1.0000"},
      {1.0, 5, kDropped, "1"},
      {3.0, 1, kKept, "3"},
      {-0.0, 4, kKept, "0.000"},
      {-123456, 4, kDropped, "−1.235e+05"},
      {std::nan(""), 4, kDropped, "0"},
      {HUGE_VAL, 4, kKept, "0.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignificantText(c.v, c.digits, c.zeros), c.text) << c.v;
}

// Well inside a decade the significant digits are written without printf
// (as "%.*f" of the decimals the exponent gives, rounded by hand): over
// random values of every size and both signs, for every count of digits,
// and at each power of ten, a hair either side of it and of the margin
// the hand-written path keeps from it, where the rounding reaches the next
// power (9.99995), and at exact ties, the text is still printf's.
TEST(NumberText, SignificantDigitsAreThoseOfPrintfEverywhere) {
  auto printf_text = [](double v, int digits, TrailingZeros zeros) {
    char buf[64];
    (void)std::snprintf(buf, sizeof buf, zeros == TrailingZeros::kKept ? "%#.*g" : "%.*g", digits,
                        v + 0.0);
    std::string_view text = buf;
    if (text.ends_with('.')) text.remove_suffix(1);
    const size_t exponent = std::min(text.find('e'), text.size());
    return WithTrueMinus(text.substr(0, exponent)).append(text.substr(exponent));
  };
  std::vector<double> values;
  for (int k = -26; k <= 26; ++k) {
    const double power = std::pow(10.0, k);
    for (const double f : {1.0, 1 + 0x1p-40, 1 - 0x1p-40, 9.99995, 9.999949999, 1.00005, 1.23455}) {
      double v = power * f;
      for (int s = 0; s < 8; ++s) v = std::nextafter(v, 0.0);
      for (int s = 0; s < 16; ++s, v = std::nextafter(v, 1e300)) values.push_back(v);
    }
  }
  for (int k = 1; k < 4096; k += 7) values.push_back(std::ldexp(k, -12));  // ties in binary
  std::mt19937_64 gen(20270104);
  for (int k = 0; k < 20000; ++k) {
    values.push_back(std::pow(10.0, std::uniform_real_distribution<double>(-26, 26)(gen)));
  }
  for (double v : values) {
    for (int digits = 1; digits <= 17; ++digits) {
      for (const TrailingZeros zeros : {TrailingZeros::kKept, TrailingZeros::kDropped}) {
        ASSERT_EQ(SignificantText(v, digits, zeros), printf_text(v, digits, zeros))
            << std::hexfloat << v << " " << digits;
        ASSERT_EQ(SignificantText(-v, digits, zeros), printf_text(-v, digits, zeros))
            << std::hexfloat << -v << " " << digits;
      }
    }
  }
}

// The power of ten at or below v, found from a table of powers well inside
// a decade, is what log10's floor and pow give, corrected by one either
// way: at random values of every size, each power of ten and its
// neighbours; and a power's decimals are those of its place.
TEST(NumberText, PowerOfTenBelowIsThatOfLog10AndPow) {
  auto by_log10 = [](double v) {
    double p = std::pow(10.0, std::floor(std::log10(v)));
    if (p > v) p /= 10;
    if (p * 10 <= v) p *= 10;
    return p;
  };
  std::vector<double> values;
  for (int k = -30; k <= 30; ++k) {
    const double power = std::pow(10.0, k);
    for (const double f : {1.0, 1 + 0x1p-40, 1 - 0x1p-40, 2.0, 5.0}) {
      double v = power * f;
      for (int s = 0; s < 8; ++s) v = std::nextafter(v, 0.0);
      for (int s = 0; s < 16; ++s, v = std::nextafter(v, 1e300)) values.push_back(v);
    }
  }
  std::mt19937_64 gen(20270104);
  for (int k = 0; k < 100000; ++k) {
    values.push_back(std::pow(10.0, std::uniform_real_distribution<double>(-30, 30)(gen)));
  }
  for (double v : values) ASSERT_EQ(PowerOfTenBelow(v), by_log10(v)) << std::hexfloat << v;
  for (int k = 0; k <= 10; ++k) {  // written plain down to 10^-10
    const double place = std::pow(10.0, -k);
    EXPECT_EQ(CommonDecimals(std::vector<double>{1.0}, place)[0], FixedText(1.0, k)) << k;
    EXPECT_EQ(std::lround(std::log10(place)), -k);
  }
}

TEST(NumberText, EveryHyphenMinusBecomesATrueMinus) {
  EXPECT_EQ(WithTrueMinus("-1.5e-10"), "−1.5e−10");
  EXPECT_EQ(WithTrueMinus("0.25"), "0.25");
  EXPECT_EQ(WithTrueMinus(""), "");
}

}  // namespace
}  // namespace tochki::test
