// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/digits.h"

namespace tochki {

std::string WithTrueMinus(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '-') {
      out += kTrueMinus;
    } else {
      out += c;
    }
  }
  return out;
}

// |v| x 100 rounded to the nearest integer, a tie to the even one, as
// printf rounds the exact value. The product in double, h, is that exact
// value rounded; its fraction is exact, and unless it is one half it lies
// on the same side of one half as the exact value's (the product's error is
// below half of h's last place, and one half is a multiple of that place).
// At one half the product's error, which std::fma gives exactly, says which
// way to go. Everything drawn lies in or near the page; the bound only
// keeps a number that is not from growing into a huge text (and v x 100 an
// integer of at most 53 bits). A picture has thousands of these.
int PixelChars(double v, char* at) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e6, 1e6);
  const double magnitude = std::fabs(v);
  const double h = magnitude * 100;
  auto n = static_cast<uint64_t>(static_cast<int64_t>(h));  // h >= 0: its whole part
  const double fraction = h - static_cast<double>(n);
  n += fraction > 0.5 ? 1 : 0;  // no branch: the fractions fall either side at random
  if (fraction == 0.5) {
    const double error = std::fma(magnitude, 100, -h);
    if (error > 0 || (error == 0 && n % 2 == 1)) ++n;
  }
  // "-1000000.00" at most: kPixelMax bytes. The whole part (7 digits at
  // most) is written back from the end of a scratch field and copied a
  // fixed 8 bytes at a time, whatever its length; the decimals go after it.
  char whole[16] = {};
  char* const whole_end = whole + 8;
  const char* const first = PutDecimal(n / 100, 1, whole_end);
  const int sign = std::signbit(v) ? 1 : 0;
  at[0] = '-';  // the first digit's place where there is no sign
  std::memcpy(at + sign, first, 8);
  char* const point = at + sign + (whole_end - first);
  const uint64_t cents = n % 100;
  point[0] = '.';
  point[1] = kDigitPairs[cents * 2];
  point[2] = kDigitPairs[cents * 2 + 1];
  return static_cast<int>(point + 3 - at);
}

std::string PixelText(double v) {
  char text[kPixelMax];
  return std::string(text, static_cast<size_t>(PixelChars(v, text)));
}

std::string FixedText(double v, int decimals) {
  if (!std::isfinite(v)) v = 0;
  decimals = std::max(decimals, 0);
  // A double's whole part has at most 309 digits.
  std::string text(static_cast<size_t>(312 + decimals), '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*f", decimals, v);
  text.resize(static_cast<size_t>(std::max(n, 0)));
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return WithTrueMinus(text);
}

std::string SignificantText(double v, int digits, TrailingZeros zeros) {
  if (!std::isfinite(v)) v = 0;
  char buf[48];
  (void)std::snprintf(buf, sizeof buf, zeros == TrailingZeros::kKept ? "%#.*g" : "%.*g", digits,
                      v + 0.0);
  std::string_view text = buf;
  if (text.ends_with('.')) text.remove_suffix(1);
  const size_t exponent = std::min(text.find('e'), text.size());
  return WithTrueMinus(text.substr(0, exponent)).append(text.substr(exponent));
}

double PowerOfTenBelow(double v) {
  if (!(v > 0) || !std::isfinite(v)) return 1;
  double p = std::pow(10.0, std::floor(std::log10(v)));
  // log10 may land a hair either side of a whole number.
  if (p > v) p /= 10;
  if (p * 10 <= v) p *= 10;
  return p;
}

namespace {

int DecimalExponent(double power_of_ten) {
  return static_cast<int>(std::lround(std::log10(power_of_ten)));
}

// "×10" and the exponent in superscript digits, a superscript minus before
// a negative one.
std::string TimesTenTo(int exponent) {
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string s = "×10";
  if (exponent < 0) s += "⁻";
  const std::string digits = std::to_string(std::abs(exponent));
  for (char d : digits) s += kDigits[d - '0'];
  return s;
}

}  // namespace

std::vector<std::string> CommonDecimals(std::span<const double> values, double resolution) {
  double largest = 0;
  for (double v : values) {
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  }
  const int place = DecimalExponent(PowerOfTenBelow(resolution));
  const int top = largest > 0 ? DecimalExponent(PowerOfTenBelow(largest)) : 0;
  const bool plain = largest == 0 || (top >= -4 && top < 7 && place >= -10);
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (double v : values) {
    if (!std::isfinite(v)) v = 0;
    if (plain) {
      texts.push_back(FixedText(v, std::clamp(-place, 0, 17)));
    } else {
      texts.push_back(FixedText(v / std::pow(10.0, top), std::clamp(top - place, 0, 17)) +
                      TimesTenTo(top));
    }
  }
  return texts;
}

}  // namespace tochki
