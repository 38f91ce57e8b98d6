// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Real: the program's 6-byte binary floating-point number.
//
// Format: a sign, an 8-bit biased exponent e and a 40-bit significand with
// its leading bit explicit in the accessors (hidden in the 6-byte pattern).
// e = 0 is the value 0 (significand 0, no sign); otherwise, for e in 1..255,
//     value = (-1)^sign * significand * 2^(e - 129 - 39),  2^39 <= significand < 2^40
// so the largest magnitude is (2^40 - 1) * 2^87 = 2^127 - 2^87 and the
// smallest positive one is 2^39 * 2^-167 = 2^-128. There is no negative zero,
// no infinity and no NaN.
//
// Arithmetic: +, -, *, / and Sqrt give the exact result rounded to the
// nearest 40-bit significand, ties to even. Every step, and every conversion
// to a Real, ends in one round-and-pack routine, RoundPack (real/real_ops.h):
// after rounding, a magnitude above the largest is error 205, which stops
// the run (RuntimeStop, at the site of the step); one below the smallest
// positive is 0. Division by zero stops with 200, the root of a negative
// number with 207. Negation and comparison are exact.
//
// The right operand of each operator is an `Operand`, which records the
// source site of the operator expression, so every arithmetic step reports a
// location of its own.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "base/site.h"

namespace tochki {

namespace real_detail {
struct Bits;
}

class Real {
 public:
  static constexpr int kBias = 129;
  static constexpr int kSigBits = 40;
  static constexpr uint64_t kHidden = uint64_t{1} << 39;
  // |value| = significand x 2^(biased exponent - kScale).
  static constexpr int kScale = kBias + kSigBits - 1;  // 168

  constexpr Real() = default;  // 0

  // From parts, already normalized: biased exponent 1..255 and a significand
  // in [2^39, 2^40); or exponent 0 with significand 0 (then sign is ignored).
  static constexpr Real FromParts(bool negative, int biased_exponent, uint64_t significand) {
    Real r;
    if (biased_exponent == 0) return r;
    r.value_ =
        std::bit_cast<double>((uint64_t{negative} << 63) |
                              (static_cast<uint64_t>(biased_exponent + kDoubleOffset) << 52) |
                              ((significand & (kHidden - 1)) << kDroppedBits));
    return r;
  }
  // The 6-byte pattern: byte 0 the biased exponent, bytes 1..5 the 39-bit
  // fraction little-endian with the sign in the top bit of byte 5. Every
  // pattern with exponent byte 0 is the value 0.
  static Real FromBytes(const std::array<uint8_t, 6>& bytes);
  std::array<uint8_t, 6> ToBytes() const;

  // Exact where the value fits 40 bits, correctly rounded otherwise; never
  // overflows (2^64 is far inside the range).
  static Real FromInt(int64_t v);
  static Real FromUint(uint64_t v);

  // The same value as a double: exact, since 40 bits fit into 53.
  constexpr double ToDouble() const { return value_; }
  // The double rounded to the nearest Real (ties to even); a result beyond
  // the range stops the run with 205 at `site`. For tests and constants.
  static Real FromDouble(double d, const Site& site = Site::Here());

  constexpr bool IsZero() const { return value_ == 0; }
  constexpr bool Negative() const { return value_ < 0; }
  constexpr int BiasedExponent() const {
    return IsZero() ? 0 : static_cast<int>((Bits() >> 52) & 0x7FF) - kDoubleOffset;
  }
  constexpr uint64_t Significand() const {
    return IsZero() ? 0 : ((Bits() >> kDroppedBits) & (kHidden - 1)) | kHidden;
  }

  // A constant that is a Real exactly (at most 40 significant bits, inside
  // the range), checked when the program is compiled: Real::Exactly(0.75).
  static consteval Real Exactly(double v) {
    Real r;
    if (v == 0) return r;
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - kDoubleOffset;
    if (e < 1 || e > 255 || (bits & ((uint64_t{1} << kDroppedBits) - 1)) != 0) {
      throw "not a Real exactly";
    }
    r.value_ = v;
    return r;
  }

  static constexpr Real Largest() { return FromParts(false, 255, (uint64_t{1} << 40) - 1); }
  static constexpr Real SmallestPositive() { return FromParts(false, 1, kHidden); }

  constexpr Real operator-() const {
    Real r;
    r.value_ = value_ == 0 ? 0.0 : -value_;  // 0 stays +0
    return r;
  }

  friend constexpr bool operator==(const Real&, const Real&) = default;

 private:
  friend struct real_detail::Bits;

  // Stored as the double with the same value, which is exact (40 of the 53
  // bits, the exponent far inside the double's range): the arithmetic then
  // runs on the double unit. The 13 low fraction bits are 0, and 0 is +0.0
  // (never -0.0), so equality of the doubles is equality of the Reals.
  static constexpr int kDroppedBits = 13;             // 52 - 39
  static constexpr int kDoubleOffset = 1023 - kBias;  // double exponent field - e
  constexpr uint64_t Bits() const { return std::bit_cast<uint64_t>(value_); }
  double value_ = 0.0;
};

// Exact comparison by sign, then by magnitude: -1, 0 or 1.
inline int Compare(const Real& x, const Real& y);
inline bool operator<(const Real& x, const Real& y) {
  return Compare(x, y) < 0;
}
inline bool operator>(const Real& x, const Real& y) {
  return Compare(x, y) > 0;
}
inline bool operator<=(const Real& x, const Real& y) {
  return Compare(x, y) <= 0;
}
inline bool operator>=(const Real& x, const Real& y) {
  return Compare(x, y) >= 0;
}

// The right operand of an arithmetic operator, with the operator's site.
struct Operand {
  Real value;
  Site site;
  Operand(Real v, Site s = Site::Here()) : value(v), site(s) {}  // NOLINT: implicit on purpose
};

inline Real Add(Real x, Real y, const Site& site);
inline Real Sub(Real x, Real y, const Site& site);
inline Real Mul(Real x, Real y, const Site& site);
inline Real Div(Real x, Real y, const Site& site);
inline Real Sqrt(Real x, const Site& site = Site::Here());

inline Real operator+(Real x, Operand y) {
  return Add(x, y.value, y.site);
}
inline Real operator-(Real x, Operand y) {
  return Sub(x, y.value, y.site);
}
inline Real operator*(Real x, Operand y) {
  return Mul(x, y.value, y.site);
}
inline Real operator/(Real x, Operand y) {
  return Div(x, y.value, y.site);
}

// The steps without the stop, for callers that must see an overflow
// instead of ending the run (conversions, tests): the rounded value, or the
// run-time error number the step raises (200, 205 or 207; `value` is then 0).
struct Outcome {
  Real value;
  int error = 0;
};

// The exact value (-1)^negative * mag * 2^exp2 as a Real, through RoundPack
// like every step: rounded to nearest-even, 205 above the range, 0 below.
// For the conversions from integers and decimals.
__extension__ typedef unsigned __int128 u128;
inline Outcome FromExact(bool negative, int exp2, u128 mag);
inline Outcome TryAdd(Real x, Real y);
inline Outcome TrySub(Real x, Real y);
inline Outcome TryMul(Real x, Real y);
inline Outcome TryDiv(Real x, Real y);
inline Outcome TrySqrt(Real x);

}  // namespace tochki

// The inline definitions (the arithmetic is hot in the classification loop).
#include "real/real_ops.h"
