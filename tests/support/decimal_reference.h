// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Independent references for the numbers' tests: MPFR reads decimal text
// correctly rounded at 40 bits (its exponent range is far wider than the
// Real's, so the Real range rules are applied here), and GMP integers give
// the exact digits of a Real's binary value, following the listing's
// rounding rules step by step. Reals and outcomes are shown in hex.
#pragma once

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "real/real.h"

namespace tochki::test {

constexpr int kScale = 168;  // |value| = significand * 2^(exponent - 168)

// The exact decimal digits of the midpoint between sig * 2^(e - kScale) and
// the next 40-bit number above, with the power of ten they stand for
// (*scale <= 0).
inline std::string MidpointDigits(uint64_t sig, int e, int* scale) {
  mpz_t m;
  mpz_init_set_ui(m, 2 * sig + 1);
  int q = e - kScale - 1;
  if (q >= 0) {
    mpz_mul_2exp(m, m, static_cast<unsigned long>(q));
    q = 0;
  } else {
    mpz_t p5;
    mpz_init(p5);
    mpz_ui_pow_ui(p5, 5, static_cast<unsigned long>(-q));
    mpz_mul(m, m, p5);
    mpz_clear(p5);
  }
  char* s = mpz_get_str(nullptr, 10, m);
  std::string digits(s);
  std::free(s);
  mpz_clear(m);
  *scale = q;
  return digits;
}

// How many times the default case counts run: 1, or TOCHKI_LONG_TESTS=N
// (N > 1) times, 32 times for TOCHKI_LONG_TESTS=1. The long run of every
// differential test of the numbers, from a build directory:
//   TOCHKI_LONG_TESTS=1 ctest -j8 -R 'Mpfr|Exact|Gmp'
inline long LongFactor() {
  const char* env = std::getenv("TOCHKI_LONG_TESTS");
  if (env == nullptr || *env == '\0') return 1;
  long k = std::atol(env);
  return k > 1 ? k : 32;
}

inline std::string Hex(Real r) {
  if (r.IsZero()) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%02X:%010llX", r.Negative() ? '-' : '+', r.BiasedExponent(),
                static_cast<unsigned long long>(r.Significand()));
  return buf;
}

inline std::string Hex(const Outcome& o) {
  return o.error != 0 ? "stop " + std::to_string(o.error) : Hex(o.value);
}

// A reading: `ok` false when the value is above the largest Real.
struct Read {
  bool ok = false;
  Real value;
  friend bool operator==(const Read&, const Read&) = default;
};
inline std::string Show(const Read& r) {
  return r.ok ? Hex(r.value) : "invalid";
}

// A number of at most 40 bits, already rounded, put in the Real range: above
// the largest is not ok, below 2^-128 is 0.
inline Read FromMpfr(mpfr_srcptr v) {
  Read r{true, Real()};
  if (!mpfr_zero_p(v)) {
    mpz_t z;
    mpz_init(z);
    long e2 = mpfr_get_z_2exp(z, v);  // v = z * 2^e2
    bool negative = mpz_sgn(z) < 0;
    mpz_abs(z, z);
    long bits = static_cast<long>(mpz_sizeinbase(z, 2));
    // Normalize to 40 bits: the value is sig * 2^(e2 + bits - 40).
    if (bits > 40) {
      mpz_tdiv_q_2exp(z, z, static_cast<unsigned long>(bits - 40));
    } else {
      mpz_mul_2exp(z, z, static_cast<unsigned long>(40 - bits));
    }
    long biased = e2 + bits - 40 + kScale;
    uint64_t sig = mpz_get_ui(z);
    mpz_clear(z);
    if (biased > 255) {
      r.ok = false;
    } else if (biased >= 1) {
      r.value = Real::FromParts(negative, static_cast<int>(biased), sig);
    }
  }
  return r;
}

// The decimal number `text` (MPFR syntax, e.g. "123e-45") rounded to 40
// bits, nearest-even, then put in the Real range.
inline Read MpfrRead(const std::string& text) {
  mpfr_t v;
  mpfr_init2(v, 40);
  char* end = nullptr;
  mpfr_strtofr(v, text.c_str(), &end, 10, MPFR_RNDN);
  if (end == nullptr || *end != '\0') std::abort();  // the test built bad text
  const Read r = FromMpfr(v);
  mpfr_clear(v);
  return r;
}

// The Real nearest to the decimal `text`, which the test means to be in
// range.
inline Real Nearest(const std::string& text) {
  const Read r = MpfrRead(text);
  EXPECT_TRUE(r.ok) << text;
  return r.value;
}

// j * 2^s for an odd j below 2^40: exactly halfway between two multiples of
// 10^(s+1) when s <= -2. Returns 0 when outside the Real range.
inline Real Dyadic(uint64_t j, int s) {
  const int len = 64 - std::countl_zero(j);
  const int e = s + len - Real::kSigBits + kScale;
  if (e < 1 || e > 255) return Real();
  return Real::FromParts(false, e, j << (Real::kSigBits - len));
}

// |x| as num / den.
inline void ExactValue(Real x, mpz_t num, mpz_t den) {
  mpz_set_ui(num, x.Significand());
  mpz_set_ui(den, 1);
  int p = x.BiasedExponent() - kScale;
  if (p >= 0) {
    mpz_mul_2exp(num, num, static_cast<unsigned long>(p));
  } else {
    mpz_mul_2exp(den, den, static_cast<unsigned long>(-p));
  }
}

// Sign of num/den - 10^q * f.
inline int CompareScaledPow10(const mpz_t num, const mpz_t den, int q, unsigned long f) {
  mpz_t a, b;
  mpz_init(a);
  mpz_init(b);
  mpz_ui_pow_ui(a, 10, static_cast<unsigned long>(q < 0 ? -q : q));
  // num/den <=> 10^q f: with q >= 0 num <=> 10^q f den, else num 10^-q <=> f den.
  if (q >= 0) {
    mpz_mul_ui(a, a, f);
    mpz_mul(a, a, den);
    mpz_set(b, num);
  } else {
    mpz_mul(b, num, a);
    mpz_mul_ui(a, den, f);
  }
  int c = mpz_cmp(b, a);
  mpz_clear(a);
  mpz_clear(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// E with 10^E <= |x| < 10^(E+1), by exact comparison.
inline int ExactDecimalExponent(Real x) {
  mpz_t num, den;
  mpz_init(num);
  mpz_init(den);
  ExactValue(x, num, den);
  // Start near log10 of the binary exponent; the loops make it exact.
  int e = static_cast<int>(std::floor((x.BiasedExponent() - kScale + 39) * 0.30103));
  while (CompareScaledPow10(num, den, e + 1, 1) >= 0) ++e;
  while (CompareScaledPow10(num, den, e, 1) < 0) --e;
  mpz_clear(num);
  mpz_clear(den);
  return e;
}

// floor(|x| / 10^place + 1/2), exact, as a decimal string.
inline std::string ExactRoundAtPlace(Real x, int place) {
  mpz_t num, den, t;
  mpz_init(num);
  mpz_init(den);
  mpz_init(t);
  ExactValue(x, num, den);
  mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(place < 0 ? -place : place));
  if (place < 0) {
    mpz_mul(num, num, t);
  } else {
    mpz_mul(den, den, t);
  }
  // floor((2 num + den) / (2 den))
  mpz_mul_2exp(num, num, 1);
  mpz_add(num, num, den);
  mpz_mul_2exp(den, den, 1);
  mpz_fdiv_q(t, num, den);
  char* s = mpz_get_str(nullptr, 10, t);
  std::string r(s);
  std::free(s);
  mpz_clear(num);
  mpz_clear(den);
  mpz_clear(t);
  return r;
}

// The listing's fixed-notation text, step by step from the exact value.
inline std::string ExactRealText(Real x, int width, int decimals) {
  if (decimals > 11) decimals = 11;
  std::string digits = "0";  // the shown value in units of 10^-decimals
  if (!x.IsZero()) {
    int e = ExactDecimalExponent(x);
    int n = std::min(11, e + 1 + decimals);
    if (n == 0) {
      mpz_t num, den;
      mpz_init(num);
      mpz_init(den);
      ExactValue(x, num, den);
      // One unit of the last place when the leading digit is 5 or more.
      digits = CompareScaledPow10(num, den, e, 5) >= 0 ? "1" : "0";
      mpz_clear(num);
      mpz_clear(den);
    } else if (n > 0) {
      int place = e + 1 - n;
      digits =
          ExactRoundAtPlace(x, place) + std::string(static_cast<size_t>(place + decimals), '0');
    }
  }
  if (digits.size() < static_cast<size_t>(decimals) + 1)
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
  if (x.Negative()) text.insert(0, "-");
  if (text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// Random Reals: every exponent alike, random significands, random sign.
inline Real RandomReal(std::mt19937_64& rng) {
  int e = static_cast<int>(rng() % 255) + 1;
  uint64_t sig = Real::kHidden | (rng() & (Real::kHidden - 1));
  return Real::FromParts((rng() & 1) != 0, e, sig);
}

}  // namespace tochki::test
