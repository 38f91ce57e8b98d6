// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// DecimalToReal against MPFR's correctly rounded reading at 40 bits, with the
// Real range rules applied on the MPFR side. The cases aim at the exact
// midpoints between adjacent Reals (ties to even) and at decimals just off
// them, at the top and bottom of the range, and at every D length and k.
#include <gmp.h>
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "real/decimal.h"
#include "real/read_decimal.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

std::string U128Text(u128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v != 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

u128 Parse128(const std::string& digits) {
  u128 v = 0;
  for (char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
  return v;
}

// Compares one reading with MPFR; returns false (with a failure) on a mismatch.
bool Check(u128 d, int k) {
  RoundedReal got = DecimalToReal(d, k);
  Read want = MpfrRead(U128Text(d) + "e" + std::to_string(k));
  bool want_underflow = want.ok && want.value.IsZero() && d != 0;
  bool same = got.overflow == !want.ok && got.underflow == want_underflow &&
              (!want.ok || got.value == want.value);
  EXPECT_TRUE(same) << U128Text(d) << "e" << k << ": got "
                    << (got.overflow ? "overflow" : Hex(got.value))
                    << (got.underflow ? " (underflow)" : "") << ", want " << Show(want);
  return same;
}

TEST(DecimalToReal, KnownValues) {
  struct Case {
    u128 d;
    int k;
    uint64_t sig;  // 0: the value 0
    int e;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {0, 99, 0, 0},
      {1, 0, Real::kHidden, 129},
      {5, -1, Real::kHidden, 128},                                     // 0.5
      {1, 38, 0x96769950B5ull, 255},                                   // nearest to 1e38
      {((u128{1} << 40) - 1) << 87, 0, (uint64_t{1} << 40) - 1, 255},  // the largest
      {1, -40, 0, 0},                                                  // below 2^-128
      {(u128{1} << 39) + 1, 0, Real::kHidden + 1, 168},                // exact
      {(u128{1} << 41) + 1, 0, Real::kHidden, 170},                    // a quarter: down
      {(u128{1} << 41) + 2, 0, Real::kHidden, 170},                    // tie: stays even
      {(u128{1} << 41) + 6, 0, Real::kHidden + 2, 170},                // tie: up to even
      {(u128{1} << 41) + 3, 0, Real::kHidden + 1, 170},                // above the tie
  };
  for (const Case& c : cases) {
    RoundedReal r = DecimalToReal(c.d, c.k);
    EXPECT_FALSE(r.overflow);
    EXPECT_EQ(r.value, Real::FromParts(false, c.e, c.sig)) << U128Text(c.d) << "e" << c.k;
  }
  EXPECT_TRUE(DecimalToReal(1, -40).underflow);
  // 2^127 - 2^86 is the midpoint above the largest: the tie goes to 2^127.
  EXPECT_TRUE(DecimalToReal((u128{1} << 127) - (u128{1} << 86), 0).overflow);
  EXPECT_FALSE(DecimalToReal((u128{1} << 127) - (u128{1} << 86) - 1, 0).overflow);
  EXPECT_TRUE(DecimalToReal(2, 38).overflow);
  EXPECT_TRUE(DecimalToReal(~u128{0}, 0).overflow);
}

// Powers of ten far past the ones worked out: every one overflows or
// underflows (or is 0 for D = 0), none reads outside a table or wraps.
TEST(DecimalToReal, AnyPowerOfTen) {
  for (const u128 d : {u128{1}, u128{12345}, ~u128{0}}) {
    for (const int k : {kMaxDecimalExponent + 1, 1000, 1000000, INT_MAX}) {
      EXPECT_TRUE(DecimalToReal(d, k).overflow) << U128Text(d) << "e" << k;
    }
    for (const int k : {-kMaxDecimalExponent - 1, -1000, -1000000, INT_MIN + 1, INT_MIN}) {
      const RoundedReal r = DecimalToReal(d, k);
      EXPECT_TRUE(r.underflow && !r.overflow && r.value.IsZero()) << U128Text(d) << "e" << k;
    }
  }
  for (const int k : {INT_MIN, -1000, 1000, INT_MAX}) {
    const RoundedReal r = DecimalToReal(0, k);
    EXPECT_TRUE(!r.underflow && !r.overflow && r.value.IsZero()) << "0e" << k;
  }
  // The ends of the range worked out agree with MPFR.
  for (const u128 d : {u128{1}, u128{17}, ~u128{0}}) {
    Check(d, kMaxDecimalExponent);
    Check(d, -kMaxDecimalExponent);
    Check(d, -78);
    Check(d, -77);
  }
}

// The mantissa's digits as the number syntax hands them over: where the
// reading stops, the count after the point, D, and the value at an
// exponent.
TEST(ReadMantissa, DigitsPointAndValue) {
  struct Case {
    std::string text;
    int exponent;
    size_t length, after_point;
    const char* value;  // nullptr: overflow
  };
  const std::string zeros(100000, '0');
  const Case cases[] = {
      {"12.5", -1, 4, 1, "1.25"},
      {"5.", 0, 2, 0, "5"},
      {".5", 0, 2, 1, "0.5"},
      {".", 0, 1, 0, "0"},
      {"", 0, 0, 0, "0"},
      {"1.2.3", 0, 3, 1, "1.2"},  // a second point ends it
      {"12e5", 0, 2, 0, "12"},
      {"-1", 0, 0, 0, "0"},  // a sign is the syntax's
      {"0.1", 0, 3, 1, "0.1"},
      {zeros + "1.5", 0, 100003, 1, "1.5"},
      {"0." + zeros + "1", 0, 100003, 100001, "0"},  // underflow: 0
      {"0." + zeros + "1", 99999, 100003, 100001, "0.01"},
      // 18446744073709551616 = 2^64: past the 64-bit accumulator.
      {"18446744073709551616", -19, 20, 0, "1.8446744073709551616"},
      // D at or above 2^127, however small the value: the reader gathering
      // digits overflows there.
      {"1" + std::string(39, '0'), -50, 40, 0, nullptr},
      {"170141183460469231731687303715884105727", -30, 39, 0, nullptr},  // 2^127 - 1
      {"170141183460314489226776631181521715200", -38, 39, 0,
       "1.701411834603144892267766311815217152"},
      {"1" + zeros, 0, 100001, 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::string shown = c.text.substr(0, 45) + "e" + std::to_string(c.exponent);
    const Mantissa m = ReadMantissa(c.text);
    EXPECT_EQ(m.length, c.length) << shown;
    EXPECT_EQ(m.after_point, c.after_point) << shown;
    const RoundedReal r = MantissaToReal(m, c.exponent);
    EXPECT_EQ(r.overflow, c.value == nullptr) << shown;
    if (c.value != nullptr) {
      EXPECT_EQ(Hex(r.value), Hex(Nearest(c.value))) << shown;
    }
  }
}

// The decimal forms of the midpoint between sig * 2^(e-168) and the next
// 40-bit number above: exact when its digits fit 128 bits, and always the
// 38-digit decimals just below and above it.
void CheckMidpoint(uint64_t sig, int e) {
  int q = 0;
  std::string digits = MidpointDigits(sig, e, &q);
  if (digits.size() <= 38) {
    u128 d = Parse128(digits);
    Check(d, q);
    Check(d - 1, q);
    Check(d + 1, q);
  } else {
    int k = q + static_cast<int>(digits.size()) - 38;
    u128 d = Parse128(digits.substr(0, 38));
    Check(d, k);
    Check(d + 1, k);
  }
}

TEST(DecimalToReal, MatchesMpfr) {
  std::mt19937_64 rng(4711);
  long cases = 40000 * LongFactor();
  for (long c = 0; c < cases; ++c) {
    // Midpoints: every exponent, the range edges more often, the biased
    // exponent 0 standing for the 40-bit numbers just below 2^-128.
    int e = static_cast<int>(rng() % 256);
    if (rng() % 8 == 0) e = static_cast<int>(std::vector<int>{0, 1, 2, 253, 254, 255}[rng() % 6]);
    uint64_t sig = Real::kHidden | (rng() & (Real::kHidden - 1));
    if (rng() % 8 == 0) sig = rng() % 2 ? Real::kHidden : (Real::kHidden << 1) - 1;
    CheckMidpoint(sig, e);

    // Random D of every length with every k, and D with trailing zeros.
    int bits = static_cast<int>(rng() % 128) + 1;
    u128 d = (static_cast<u128>(rng()) << 64 | rng()) >> (128 - bits);
    int k = static_cast<int>(rng() % (2 * kMaxDecimalExponent + 1)) - kMaxDecimalExponent;
    if (!Check(d, k)) return;
    u128 round = static_cast<u128>(rng() % 100000);
    for (int z = static_cast<int>(rng() % 30); z > 0; --z) round *= 10;
    if (!Check(round, static_cast<int>(rng() % 113) - 74)) return;
  }
}

}  // namespace
}  // namespace tochki::test
