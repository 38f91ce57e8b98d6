// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ShortestText against the program's own reader and an exact reference.
// For every Real tried: the exact decimal reader (ReadMantissa and
// MantissaToReal, what the number syntax hands a typed number's digits to)
// turns the text back into the same Real;
// no decimal with fewer significant digits lies in the interval of decimals
// that read as that Real; no other decimal of the same length in it lies
// nearer; and strtod reads the whole text to a double within half a unit in
// the last of the Real's 40 bits. The interval and the digit counts come from
// GMP integers, not from the code under test.
#include "real/shortest.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "real/read_decimal.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

const mpz_class& Pow10(int n) {
  static const std::vector<mpz_class> kPowers = [] {
    std::vector<mpz_class> p(200);
    p[0] = 1;
    for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
  }();
  return kPowers.at(static_cast<size_t>(n));
}

// The decimals that the reader rounds to x: the open or closed interval
// between the midpoints to x's neighbours (closed for an even significand,
// ties going to even). Below a power of two the neighbour is half as far.
// All three values are integers over the common denominator 2^shift.
struct Interval {
  mpz_class lo, x, hi;
  int shift = 0;
  bool closed = false;

  explicit Interval(Real r) {
    const uint64_t sig = r.Significand();
    const int p = r.BiasedExponent() - kScale - 2;  // a quarter unit
    shift = p < 0 ? -p : 0;
    const mpz_class unit = mpz_class(1) << (p > 0 ? p : 0);
    x = mpz_class(static_cast<unsigned long>(sig)) * 4 * unit;
    hi = x + 2 * unit;
    lo = x - (sig == Real::kHidden ? 1 : 2) * unit;
    closed = sig % 2 == 0;
  }

  // Whether a multiple m * 10^q (m >= 1) lies in the interval, and, when
  // `below` is set, under 10^below too. Both sides are multiplied by
  // 10^-q for q < 0 so that everything stays integral.
  bool HasMultiple(int q, const int* below = nullptr) const {
    const mpz_class step = (q >= 0 ? Pow10(q) : mpz_class(1)) << shift;
    const mpz_class scale = q >= 0 ? mpz_class(1) : Pow10(-q);
    const mpz_class l = lo * scale, h = hi * scale;
    mpz_class m = l / step;  // the multiples at or below lo, then the first inside
    while (m * step < l || (!closed && m * step == l)) ++m;
    const mpz_class v = m * step;
    if (closed ? v > h : v >= h) return false;
    return below == nullptr || m < Pow10(*below - q);
  }

  // Whether digits x 10^scale lies in the interval, and its distance to x,
  // both on a common integral scale.
  struct Place {
    bool inside;
    mpz_class distance;
  };
  Place Locate(const mpz_class& digits, int scale) const {
    mpz_class v = digits << shift, l = lo, h = hi, c = x;
    if (scale >= 0) {
      v *= Pow10(scale);
    } else {
      const mpz_class f = Pow10(-scale);
      l *= f;
      h *= f;
      c *= f;
    }
    return {closed ? (l <= v && v <= h) : (l < v && v < h), abs(v - c)};
  }

  // E with 10^E <= v / 2^shift < 10^(E+1), for v > 0.
  int DecimalExponent(const mpz_class& v) const {
    int e = static_cast<int>(
        std::floor((static_cast<double>(mpz_sizeinbase(v.get_mpz_t(), 2)) - 1 - shift) * 0.30103));
    auto below = [&](int k) {  // v / 2^shift < 10^k
      return k >= 0 ? v < (Pow10(k) << shift) : v * Pow10(-k) < (mpz_class(1) << shift);
    };
    while (!below(e + 1)) ++e;
    while (below(e)) --e;
    return e;
  }
};

// The digits and the power of ten of a text written by ShortestText.
struct Parsed {
  std::string digits;  // no leading or trailing zero
  int scale = 0;       // value = digits x 10^scale
};
Parsed Decompose(const std::string& text) {
  Parsed p;
  std::string mantissa = text;
  int exponent = 0;
  if (size_t e = text.find('e'); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = std::stoi(text.substr(e + 1));
  }
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.erase(0, 1);
  int after = 0;
  if (size_t dot = mantissa.find('.'); dot != std::string::npos) {
    after = static_cast<int>(mantissa.size() - dot - 1);
    mantissa.erase(dot, 1);
  }
  p.scale = exponent - after;
  size_t first = mantissa.find_first_not_of('0');
  p.digits = mantissa.substr(first);
  while (p.digits.size() > 1 && p.digits.back() == '0') {
    p.digits.pop_back();
    ++p.scale;
  }
  return p;
}

// A text of the form ShortestText writes ("-" mantissa, "e" exponent) read
// back exactly; none when the mantissa is not digits and a point.
std::optional<Real> ReadBack(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  std::string mantissa = text.substr(negative ? 1 : 0);
  int exponent = 0;
  if (size_t e = mantissa.find('e'); e != std::string::npos) {
    exponent = std::stoi(mantissa.substr(e + 1));
    mantissa.resize(e);
  }
  const Mantissa m = ReadMantissa(mantissa);
  if (m.length != mantissa.size() || m.length == 0) return std::nullopt;
  const RoundedReal r = MantissaToReal(m, exponent);
  if (r.overflow) return std::nullopt;
  return negative ? -r.value : r.value;
}

bool CheckOne(Real x) {
  const std::string text = ShortestText(x);
  const std::optional<Real> back = ReadBack(text);
  EXPECT_TRUE(back && *back == x) << Hex(x) << " -> " << text;
  if (!back || *back != x) return false;

  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  const double half_unit = std::ldexp(1.0, x.BiasedExponent() - kScale - 1);
  EXPECT_TRUE(*end == '\0' && std::fabs(d - x.ToDouble()) <= half_unit) << text;
  if (x.IsZero()) return text == "0";

  const Interval in(x.Negative() ? -x : x);
  const Parsed p = Decompose(text);
  const int length = static_cast<int>(p.digits.size());
  const mpz_class digits(p.digits);
  // Nothing shorter: a decimal of length - 1 digits has its leading digit at
  // the place of lo's or of hi's leading digit.
  if (length > 1) {
    // (Neither end is ever a power of ten, so its own leading place is
    // that of the decimals just inside it.)
    const int e_lo = in.DecimalExponent(in.lo);
    const int e_hi = in.DecimalExponent(in.hi);
    bool shorter = in.HasMultiple(e_hi - length + 2);
    const int limit = e_lo + 1;
    if (e_lo != e_hi) shorter = shorter || in.HasMultiple(e_lo - length + 2, &limit);
    EXPECT_FALSE(shorter) << Hex(x) << " -> " << text << ": a shorter one reads back";
    if (shorter) return false;
  }
  // Nothing nearer of the same length at the same place.
  const Interval::Place here = in.Locate(digits, p.scale);
  for (const mpz_class& other : {mpz_class(digits - 1), mpz_class(digits + 1)}) {
    const Interval::Place there = in.Locate(other, p.scale);
    const bool nearer = other > 0 && there.inside && there.distance < here.distance;
    EXPECT_FALSE(nearer) << Hex(x) << " -> " << text << ": " << other.get_str() << " is nearer";
    if (nearer) return false;
  }
  return true;
}

TEST(ShortestText, HandCheckedCases) {
  struct Case {
    Real value;
    const char* text;
  };
  const Case cases[] = {
      {Real(), "0"},
      {Real::FromInt(1), "1"},
      {Real::FromInt(-1250), "-1250"},
      {Real::FromDouble(0.5), "0.5"},
      {Real::FromDouble(-0.25), "-0.25"},
      {Real::FromDouble(0.1), "0.1"},  // the Real nearest 0.1, not the double
      // 1/3 rounded up to 0xAAAAAAAAAB x 2^-41: twelve 3s miss it by 4.8e-13,
      // beyond half a unit (2.3e-13).
      {Real::FromDouble(1.0 / 3), "0.3333333333335"},
      {Real::FromDouble(0.000125), "0.000125"},
      {Real::FromDouble(0.0000125), "0.0000125"},
      {Real::FromDouble(0.00000125), "1.25e-6"},
      {Real::FromInt(100000000000000), "100000000000000"},  // 10^14: still fixed
      {Real::FromDouble(1e15), "1e15"},
      {Real::FromDouble(1e38), "1e38"},
      // 2^127 - 2^87: twelve digits fall outside half a unit (2^86) of it.
      {Real::Largest(), "1.701411834603e38"},
      {-Real::Largest(), "-1.701411834603e38"},
      // 2^-128: the interval reaches 2^-169 below and 2^-168 above it.
      {Real::SmallestPositive(), "2.938735877056e-39"},
      // 2^39 + 1: every one of its 13 digits is needed.
      {Real::FromInt((int64_t{1} << 39) + 1), "549755813889"},
      {Real::FromInt((int64_t{1} << 40) - 1), "1099511627775"},
      // sqrt(3) at 40 bits is 1.7320508075681573..., half a unit 9.1e-13.
      {Sqrt(Real::FromInt(3)), "1.732050807568"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text) << Hex(c.value);
    CheckOne(c.value);
  }
}

// Random Reals of every exponent and sign, the Reals at both ends of the
// range, and the powers of two (whose interval is lopsided).
TEST(ShortestText, RoundTripsShortestAndNearestExact) {
  std::mt19937_64 rng(20240611);
  std::vector<Real> ends;
  for (uint64_t k = 0; k < 64; ++k) {
    ends.push_back(Real::FromParts(false, 1, Real::kHidden + k));
    ends.push_back(Real::FromParts(false, 255, (Real::kHidden << 1) - 1 - k));
    ends.push_back(Real::FromParts(false, static_cast<int>(k % 255) + 1, Real::kHidden));
    ends.push_back(Real::FromParts(true, static_cast<int>(254 - k), Real::kHidden));
  }
  for (Real r : ends) ASSERT_TRUE(CheckOne(r));
  const long cases = 1000000 * LongFactor();
  for (long c = 0; c < cases; ++c) ASSERT_TRUE(CheckOne(RandomReal(rng)));
}

// The Reals where the fast path's arithmetic has its edges: both ends of
// every binade and their neighbours (a power of two has a lopsided
// interval), the Reals either side of each power of ten (where the leading
// place steps), the largest and smallest, and dyadic Reals of few bits,
// which lie exactly halfway between decimals of every length from some on
// (ties); each with both signs.
std::vector<Real> EdgeReals() {
  std::vector<Real> edges;
  const uint64_t top = (Real::kHidden << 1) - 1;
  for (int biased = 1; biased < 256; ++biased) {
    for (uint64_t sig : {Real::kHidden, Real::kHidden + 1, Real::kHidden + 2, top - 1, top})
      edges.push_back(Real::FromParts(false, biased, sig));
  }
  for (int k = -38; k <= 38; ++k) {
    const RoundedReal r = DecimalToReal(1, k);
    const uint64_t sig = r.value.Significand();
    for (uint64_t s : {sig - 1, sig, sig + 1}) {
      if (s >= Real::kHidden && s <= top)
        edges.push_back(Real::FromParts(false, r.value.BiasedExponent(), s));
    }
  }
  std::mt19937_64 rng(31);
  for (int c = 0; c < 20000; ++c) {
    const uint64_t j = (rng() >> (rng() % 40 + 24)) | 1;
    const Real half = Dyadic(j, static_cast<int>(rng() % 200) - 150);
    if (!half.IsZero()) edges.push_back(half);
  }
  const size_t positive = edges.size();
  for (size_t n = 0; n < positive; ++n) edges.push_back(-edges[n]);
  return edges;
}

std::string GeneralPathText(Real x) {
  char buf[kShortestMax];
  return std::string(buf, static_cast<size_t>(ShortestCharsOnPath(x, buf, false)));
}

// Where the Real lies halfway between the two nearest shortest decimals,
// the one of larger magnitude is taken, on the fast path as on the general
// one; over the edge Reals and random ones the two paths give the same
// text.
TEST(ShortestText, BothPathsAgreeAndATieGoesAwayFromZero) {
  const Real tie = Real::FromDouble(109953259952.25);  // 13 digits: .2 and .3 both read back
  EXPECT_EQ(ShortestText(tie), "109953259952.3");
  EXPECT_EQ(ShortestText(-tie), "-109953259952.3");
  EXPECT_EQ(GeneralPathText(tie), "109953259952.3");
  for (const Real x : EdgeReals()) ASSERT_EQ(GeneralPathText(x), ShortestText(x)) << Hex(x);
  std::mt19937_64 rng(5150);
  for (int c = 0; c < 200000; ++c) {
    const Real x = RandomReal(rng);
    ASSERT_EQ(GeneralPathText(x), ShortestText(x)) << Hex(x);
  }
}

// The text goes into the caller's kShortestMax bytes and no further, in
// each of its forms at its longest: a sign, 13 or 14 digits, a point, the
// zeros after it or an integer's before it, an exponent of two digits.
TEST(ShortestText, WritesWithinItsBuffer) {
  std::vector<Real> longest;
  for (const char* text : {"-0.00001234567890123", "-12345678901.23", "-123456789012340",
                           "-1.234567890123e-38", "-1.234567890123e38", "-99999999999999"})
    longest.push_back(Nearest(text));
  std::mt19937_64 rng(8);
  for (int c = 0; c < 20000; ++c) longest.push_back(RandomReal(rng));
  for (const Real x : longest) {
    std::array<char, 2 * kShortestMax> buf{};
    buf.fill('#');
    const int n = ShortestChars(x, buf.data());
    ASSERT_EQ(std::string(buf.data(), static_cast<size_t>(n)), GeneralPathText(x));
    ASSERT_EQ(std::string(buf.data() + kShortestMax, kShortestMax), std::string(kShortestMax, '#'))
        << Hex(x);
  }
}

// A decimal of at most 11 significant digits is the only one of its length
// that reads as its Real, so the text gives back exactly those digits.
TEST(ShortestText, GivesBackShortDecimals) {
  std::mt19937_64 rng(77);
  for (int c = 0; c < 200000; ++c) {
    const int n = static_cast<int>(rng() % 11) + 1;
    uint64_t d = rng() % 100000000000u % static_cast<uint64_t>(std::pow(10, n));
    if (d == 0) d = 7;
    while (d % 10 == 0) d /= 10;
    const int lead = static_cast<int>(rng() % 76) - 38;  // 10^-38 .. 10^37
    const int scale = lead - static_cast<int>(std::to_string(d).size()) + 1;
    const std::string typed = std::to_string(d) + "e" + std::to_string(scale);
    const std::optional<Real> r = ReadBack(typed);
    ASSERT_TRUE(r) << typed;
    const Parsed p = Decompose(ShortestText(*r));
    ASSERT_EQ(p.digits, std::to_string(d)) << typed << " -> " << ShortestText(*r);
    ASSERT_EQ(p.scale, scale) << typed << " -> " << ShortestText(*r);
  }
}

}  // namespace
}  // namespace tochki::test
