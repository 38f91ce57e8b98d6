// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The Real-to-decimal core against exact GMP arithmetic: the decimal
// exponent, comparisons with powers of ten, and half-up rounding at a
// decimal place, for random Reals of every exponent and for Reals that lie
// exactly halfway between two decimals.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "real/decimal.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

void CheckValue(Real x, std::mt19937_64& rng) {
  int e = DecimalExponent(x);
  ASSERT_EQ(e, ExactDecimalExponent(x)) << Hex(x);
  mpz_t num, den;
  mpz_init(num);
  mpz_init(den);
  ExactValue(x, num, den);
  for (int q : {e - 1, e, e + 1, static_cast<int>(rng() % 121) - 60})
    ASSERT_EQ(CompareWithPow10(x, q), CompareScaledPow10(num, den, q, 1))
        << Hex(x) << " against 10^" << q;
  mpz_clear(num);
  mpz_clear(den);

  int n = static_cast<int>(rng() % 19) + 1;
  LeadingDigits d = RoundToDigits(x, n);
  ASSERT_EQ(d.exponent, e);
  ASSERT_EQ(std::to_string(d.digits), ExactRoundAtPlace(x, e + 1 - n))
      << Hex(x) << " at " << n << " digits";

  // Any place where the rounded value still fits 64 bits.
  int lo = std::max(e - 17, -60);
  int place = lo + static_cast<int>(rng() % static_cast<uint64_t>(60 - lo + 1));
  ASSERT_EQ(std::to_string(RoundAtPlace(x, place)), ExactRoundAtPlace(x, place))
      << Hex(x) << " at place " << place;
}

TEST(RealToDecimal, MatchesExactArithmetic) {
  std::mt19937_64 rng(1234);
  long cases = 20000 * LongFactor();
  for (long c = 0; c < cases; ++c) {
    CheckValue(RandomReal(rng), rng);
    if (HasFatalFailure()) return;
    uint64_t j = (rng() >> (rng() % 24 + 24)) | 1;
    Real half = Dyadic(j, -2 - static_cast<int>(rng() % 60));
    if (!half.IsZero()) CheckValue(half, rng);
    if (HasFatalFailure()) return;
  }
}

// In every binade: both ends, and the significands on either side of a
// power of ten inside it (found by bisection against the exact exponent),
// where the decimal exponent steps by one.
TEST(RealToDecimal, ExponentAtEveryBinadesEdges) {
  for (int biased = 1; biased < 256; ++biased) {
    auto at = [&](uint64_t sig) { return Real::FromParts(false, biased, sig); };
    const uint64_t top = (Real::kHidden << 1) - 1;
    const int low = ExactDecimalExponent(at(Real::kHidden));
    ASSERT_EQ(DecimalExponent(at(Real::kHidden)), low) << biased;
    ASSERT_EQ(DecimalExponent(at(top)), ExactDecimalExponent(at(top))) << biased;
    if (ExactDecimalExponent(at(top)) == low) continue;
    uint64_t below = Real::kHidden, from = top;  // exponent low at below, low + 1 at from
    while (from - below > 1) {
      const uint64_t mid = below + (from - below) / 2;
      (ExactDecimalExponent(at(mid)) == low ? below : from) = mid;
    }
    ASSERT_EQ(DecimalExponent(at(below)), low) << biased;
    ASSERT_EQ(DecimalExponent(at(from)), low + 1) << biased;
    ASSERT_EQ(DecimalExponent(-at(from)), low + 1) << biased;
  }
}

TEST(RealToDecimal, EdgesOfTheRange) {
  std::mt19937_64 rng(1);
  for (Real x : {Real::Largest(), Real::SmallestPositive(), Dyadic(1, 0), Dyadic(5, -1)})
    CheckValue(x, rng);
  EXPECT_EQ(DecimalExponent(Real::Largest()), 38);
  EXPECT_EQ(DecimalExponent(Real::SmallestPositive()), -39);
  EXPECT_EQ(RoundToDigits(Real::Largest(), 11).digits, 17014118346u);
  EXPECT_EQ(RoundToDigits(Real::SmallestPositive(), 11).digits, 29387358771u);
  // 1/32 = 0.03125 is exactly halfway at four decimals and rounds up.
  EXPECT_EQ(RoundAtPlace(Dyadic(1, -5), -4), 313u);
  EXPECT_EQ(RoundAtPlace(Dyadic(1, -5), -3), 31u);
}

}  // namespace
}  // namespace tochki::test
