// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Exact conversions between decimal numbers and Reals.
//
// Reading: the decimal value D x 10^k, rounded once to the nearest Real
// (ties to even) on its exact value. Writing: the exact binary value of a
// Real rounded half up at a decimal place. Both work in 64/128-bit integers
// for the usual magnitudes and fall back to a Bignum for the rest.
#pragma once

#include <array>
#include <cstdint>

#include "real/real.h"

namespace tochki {

// The powers base^0 .. base^(N-1) of a base, as 128-bit integers.
template <int N>
constexpr std::array<u128, N> Powers(unsigned base) {
  std::array<u128, N> p{};
  p[0] = 1;
  for (int i = 1; i < N; ++i) p[i] = p[i - 1] * base;
  return p;
}
// 10^0 .. 10^38, every one below 2^127: the table each exact conversion
// takes its powers of ten from.
inline constexpr auto kPow10 = Powers<39>(10);

// The decimal number digits x 10^scale.
struct DecimalNumber {
  uint64_t digits = 0;
  int scale = 0;
};

struct RoundedReal {
  Real value;              // 0 when underflow or overflow is set
  bool overflow = false;   // the rounded magnitude is above Real::Largest()
  bool underflow = false;  // non-zero, but below 2^-128 after rounding: reads as 0
};

// The largest decimal exponent that DecimalToReal works out in either
// direction; the syntax of typed numbers stays well inside it. Past it the
// answer needs no work: for D > 0, D x 10^k overflows for every k above it
// (10^101 is above every Real) and underflows for every k below it
// (D < 2^128 and 2^128 x 10^-101 is far below the smallest Real).
inline constexpr int kMaxDecimalExponent = 100;

// D x 10^k rounded to the nearest Real, ties to even, for any k. The result
// is positive (the caller applies a sign).
RoundedReal DecimalToReal(u128 d, int k);

// Sign of |x| - 10^q (-1, 0 or 1), exact; q in -60..60.
int CompareWithPow10(Real x, int q);

// For each biased exponent, whose Reals lie in [2^b, 2^(b+1)) (b = p + 39),
// the decimal exponent of its smallest significand and the significand
// from which on the exponent is one more (2^40, above every significand,
// where no power of ten lies in the binade; there is at most one, 10 > 2).
// Worked out exactly when the program is compiled (real/decimal.cpp).
struct Binade {
  int lead = 0;
  uint64_t next_from = uint64_t{1} << Real::kSigBits;
};
extern const std::array<Binade, 256> kBinades;

// E with 10^E <= |x| < 10^(E+1); x must not be 0. One look-up and one
// comparison: inline, as the texts of every coordinate ask for it.
inline int DecimalExponent(Real x) {
  const Binade& binade = kBinades[static_cast<size_t>(x.BiasedExponent())];
  return binade.lead + (x.Significand() >= binade.next_from ? 1 : 0);
}

// |x| / 10^place rounded half up to an integer (from the exact value), for
// place in -60..60. The result must fit 64 bits: |x| < 1.8 x 10^(place+19).
uint64_t RoundAtPlace(Real x, int place);

// The n (1..19) leading significant digits of |x|, rounded half up with
// carry, so `digits` is 10^(n-1) .. 10^n (10^n after a carry), and the
// decimal exponent E of |x| before rounding: |x| ~ digits x 10^(E+1-n).
struct LeadingDigits {
  uint64_t digits = 0;
  int exponent = 0;
};
LeadingDigits RoundToDigits(Real x, int n);

}  // namespace tochki
