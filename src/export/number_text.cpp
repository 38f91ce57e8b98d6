// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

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

namespace {

// The number of decimal digits of v <= 10^6, by halving the range.
int WholeDigits(uint32_t v) {
  if (v < 100) return v < 10 ? 1 : 2;
  if (v < 10000) return v < 1000 ? 3 : 4;
  return v < 100000 ? 5 : v < 1000000 ? 6 : 7;
}

// The two digits of v < 100, from the table of pairs.
const char* DigitPair(uint32_t v) {
  return &kDigitPairs[size_t{v} * 2];
}

// The digits of v, two at a time from the table of pairs, ending just
// before `end`. 32-bit divisions by 100: a multiplication and a shift each.
void PutWhole(uint32_t v, char* end) {
  while (v >= 100) {
    const uint32_t pair = v % 100;
    v /= 100;
    end -= 2;
    std::memcpy(end, DigitPair(pair), 2);
  }
  if (v >= 10) {
    std::memcpy(end - 2, DigitPair(v), 2);
  } else {
    end[-1] = static_cast<char>('0' + v);
  }
}

// n <= 10^8 hundredths as "w.cc", a minus first for a negative value:
// "-1000000.00" at most, kPixelMax bytes, written where they go (the whole
// part back from the decimal point, its length known first). Its length.
int PutHundredths(uint32_t n, bool negative, char* at) {
  const uint32_t whole = n / 100, cents = n % 100;
  at[0] = '-';  // overwritten by the first digit where there is no sign
  char* const point = at + (negative ? 1 : 0) + WholeDigits(whole);
  PutWhole(whole, point);
  point[0] = '.';
  std::memcpy(point + 1, DigitPair(cents), 2);
  return static_cast<int>(point + 3 - at);
}

// n < 10^6 hundredths the same way, the whole part's one to four digits
// written by their count: the common case, with no loop.
int PutPageHundredths(uint32_t n, bool negative, char* at) {
  const uint32_t whole = n / 100, cents = n % 100;
  at[0] = '-';  // overwritten by the first digit where there is no sign
  char* p = at + (negative ? 1 : 0);
  if (whole >= 100) {
    const uint32_t high = whole / 100, low = whole % 100;
    if (high >= 10) {
      std::memcpy(p, DigitPair(high), 2);
      p += 2;
    } else {
      *p++ = static_cast<char>('0' + high);
    }
    std::memcpy(p, DigitPair(low), 2);
    p += 2;
  } else if (whole >= 10) {
    std::memcpy(p, DigitPair(whole), 2);
    p += 2;
  } else {
    *p++ = static_cast<char>('0' + whole);
  }
  p[0] = '.';
  std::memcpy(p + 1, DigitPair(cents), 2);
  return static_cast<int>(p + 3 - at);
}

// The text where magnitude x 100 came to h = n + 1/2 in double: the exact
// product rounds to n + 1 where it is above h (std::fma gives the product's
// error exactly) and, at a tie, where n is odd (to the even one). Apart from
// the path of the other values, which then keeps its registers to itself.
[[gnu::noinline]] int HalfChars(double magnitude, double h, uint32_t n, bool negative, char* at) {
  const double error = std::fma(magnitude, 100, -h);
  const bool up = error > 0 || (error == 0 && n % 2 == 1);
  return PutHundredths(n + (up ? 1 : 0), negative, at);
}

// |v| x 100 rounded to the nearest integer, a tie to the even one, as
// printf rounds the exact value. The product in double, h, is that exact
// value rounded; its fraction is exact, and unless it is one half it lies
// on the same side of one half as the exact value's (the product's error is
// below half of h's last place, and one half is a multiple of that place).
// At one half the product's error says which way to go (HalfChars).
// Everything drawn lies in or near the page; the clamp only keeps a number
// that is not from growing into a huge text, and |v| x 100 within 32 bits.
int AnyPixelChars(double v, char* at) {
  bool negative = std::signbit(v);  // "-0.00" for -0, as printf writes it
  double magnitude = std::fabs(v);
  if (!(magnitude <= 1e6)) {  // beyond the clamp, or not a number: 1e6 or 0
    negative = negative && std::isfinite(v);
    magnitude = std::isfinite(v) ? 1e6 : 0;
  }
  const double h = magnitude * 100;
  const auto n = static_cast<uint32_t>(h);  // h >= 0: its whole part
  const double fraction = h - static_cast<double>(n);
  if (fraction == 0.5) return HalfChars(magnitude, h, n, negative, at);
  return PutHundredths(n + (fraction > 0.5 ? 1 : 0), negative, at);
}

}  // namespace

// A picture has thousands of these, nearly all on the page: below 10^4 in
// magnitude (one comparison, which a value that is not a number fails
// too), not at a tie, they round as AnyPixelChars does with no clamp to
// make, and have at most four digits before the point. The rest go the
// whole way.
int PixelChars(double v, char* at) {
  const double h = std::fabs(v) * 100;
  if (h < 999999) {
    const auto n = static_cast<uint32_t>(h);
    const double fraction = h - static_cast<double>(n);
    // No branch: the fractions fall either side of one half at random.
    if (fraction != 0.5) {
      return PutPageHundredths(n + (fraction > 0.5 ? 1 : 0), std::signbit(v), at);
    }
  }
  return AnyPixelChars(v, at);
}

std::string PixelText(double v) {
  char text[kPixelMax];
  return std::string(text, static_cast<size_t>(PixelChars(v, text)));
}

namespace {

// 10^0 to 10^17, each exact in double and in 64 bits.
constexpr int kExactPowers = 18;
constexpr std::array<uint64_t, kExactPowers> kPowerOfTen = [] {
  std::array<uint64_t, kExactPowers> p{};
  p[0] = 1;
  for (int d = 1; d < kExactPowers; ++d) p[d] = p[d - 1] * 10;
  return p;
}();

// |v| x 10^decimals rounded to the nearest integer, a tie to the even one,
// as printf rounds the exact value: the rounding of PixelChars, which holds
// for any power of ten that is exact in double while the product h stays
// below 2^52 (its last place is then at most one half, and one half a
// multiple of it). None where it does not.
std::optional<uint64_t> ScaledRounded(double magnitude, int decimals) {
  const auto p = static_cast<double>(kPowerOfTen[static_cast<size_t>(decimals)]);
  const double h = magnitude * p;
  if (!(h < 0x1p52)) return std::nullopt;
  auto n = static_cast<uint64_t>(h);
  const double fraction = h - static_cast<double>(n);
  if (fraction > 0.5) return n + 1;
  if (fraction < 0.5) return n;
  const double error = std::fma(magnitude, p, -h);
  return n + (error > 0 || (error == 0 && n % 2 == 1) ? 1 : 0);
}

// n / 10^decimals with that many decimals, a true minus before it where
// `negative`.
std::string ScaledText(uint64_t n, int decimals, bool negative) {
  const uint64_t unit = kPowerOfTen[static_cast<size_t>(decimals)];
  char text[48];
  char* const end = text + sizeof text;
  char* first = end;
  if (decimals > 0) {
    first = PutDecimal(n % unit, decimals, end);
    *--first = '.';
  }
  first = PutDecimal(n / unit, 1, first);
  std::string out(negative ? kTrueMinus : "");
  return out.append(first, static_cast<size_t>(end - first));
}

// The doubles nearest to 10^-22 .. 10^22, each what std::pow(10, k) gives
// (the tests hold them to it): the decades below are found without a call
// into the maths library, whose code and tables a short run would
// otherwise have to page in for a handful of numbers.
constexpr int kTablePowers = 22;
constexpr std::array<double, 2 * kTablePowers + 1> kNearestPowers = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};

// Where in the table the decade of a v well inside it starts: the index
// of the power of ten k (10^-22 to 10^21) for a v more than a 2^-40 share
// above the double nearest 10^k and below the one nearest 10^(k+1), so
// far from either power that floor(log10(v)) is k beyond any rounding of
// log10. None nearer a power of ten, or outside the table.
std::optional<size_t> DecadeOf(double v) {
  if (!(v > kNearestPowers.front() && v < kNearestPowers.back())) return std::nullopt;
  const auto above = std::upper_bound(kNearestPowers.begin(), kNearestPowers.end(), v);
  const double lo = *(above - 1), hi = *above;
  constexpr double kMargin = 0x1p-40;
  if (!(v > lo * (1 + kMargin) && v < hi * (1 - kMargin))) return std::nullopt;
  return static_cast<size_t>(above - kNearestPowers.begin()) - 1;
}

// "%#.*g" of v for a v well inside its decade (DecadeOf: 10^E < |v| <
// 10^(E+1)) whose exponent X, that of v rounded to `digits` significant
// digits, is -4 to digits - 1: printf then writes "%.*f" with
// digits - 1 - X decimals, which ScaledRounded rounds exactly as printf
// does. X is E, or E + 1 where the rounding reaches 10^(E+1). None for any
// other v.
std::optional<std::string> SignificantByDecimals(double v, int digits) {
  const double magnitude = std::fabs(v);
  const std::optional<size_t> decade = DecadeOf(magnitude);
  if (!decade || digits < 1 || digits > 15) return std::nullopt;
  int exponent = static_cast<int>(*decade) - kTablePowers;
  int decimals = digits - 1 - exponent;
  if (decimals < 1 || decimals >= kExactPowers) return std::nullopt;
  std::optional<uint64_t> n = ScaledRounded(magnitude, decimals);
  if (n && *n == kPowerOfTen[static_cast<size_t>(digits)]) {
    ++exponent;
    n = ScaledRounded(magnitude, --decimals);
  }
  if (!n || exponent < -4 || exponent >= digits) return std::nullopt;
  return ScaledText(*n, decimals, std::signbit(v));
}

}  // namespace

// printf's digits where |v| x 10^decimals is below 2^52 (ScaledRounded),
// the thousands of texts of a picture's axes and legend without a call of
// snprintf each; snprintf for the rest.
std::string FixedText(double v, int decimals) {
  if (!std::isfinite(v)) v = 0;
  decimals = std::max(decimals, 0);
  if (decimals < kExactPowers) {
    if (const std::optional<uint64_t> n = ScaledRounded(std::fabs(v), decimals)) {
      return ScaledText(*n, decimals, std::signbit(v) && *n != 0);
    }
  }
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
  if (zeros == TrailingZeros::kKept) {
    if (std::optional<std::string> text = SignificantByDecimals(v, digits)) return *text;
  }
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
  // Well inside a decade, floor(log10(v)) is its k and pow(10, k) the
  // table's; neither correction below changes it (v is above it, ten times
  // it above v).
  if (const std::optional<size_t> decade = DecadeOf(v)) return kNearestPowers[*decade];
  double p = std::pow(10.0, std::floor(std::log10(v)));
  // log10 may land a hair either side of a whole number.
  if (p > v) p /= 10;
  if (p * 10 <= v) p *= 10;
  return p;
}

namespace {

int DecimalExponent(double power_of_ten) {
  // One of the table's powers: its k, which lround(log10) gives for each.
  const auto at = std::lower_bound(kNearestPowers.begin(), kNearestPowers.end(), power_of_ten);
  if (at != kNearestPowers.end() && *at == power_of_ten) {
    return static_cast<int>(at - kNearestPowers.begin()) - kTablePowers;
  }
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
