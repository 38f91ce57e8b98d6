// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Inline definitions of the Real arithmetic; included by real/real.h only.
//
// A Real holds the double with the same value, so each step first lets
// the double unit form its result s: the exact result rounded to 53 bits
// (correctly rounded for + - * / and the root, with no overflow or
// underflow of the double for any pair of Reals). Rounding s
// to 40 bits gives the exact result rounded to 40 bits, except when s lies
// exactly halfway between two 40-bit numbers: every such midpoint is itself
// a 53-bit number, so no midpoint can lie strictly between the exact result
// and s, and only a result that s rounded onto a midpoint needs to know on
// which side of s the exact result lies. That rare case is settled exactly
// (out of line, in integers or by an error-free sum) and handed to the same
// rounding routine, RoundPack, as a tie-break.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tochki {

// The steps rely on IEEE doubles evaluated as doubles (no wider
// intermediates, which would round twice).
static_assert(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0);
#if defined(__FAST_MATH__)
#error "the Real arithmetic needs exact IEEE double steps: build without -ffast-math"
#endif

namespace real_detail {

// value = sig * 2^(e - kScale) for a Real with biased exponent e.
inline constexpr int kScale = Real::kScale;

// A double's 13 fraction bits below the 40 kept ones, and their midpoint.
inline constexpr uint64_t kDropped = 0x1FFF, kHalf = 0x1000;
// The double exponent fields of the smallest and the largest Real binade.
inline constexpr unsigned kMinField = 1023 - 128, kMaxField = 1023 + 126;

// Access to the stored bits, for the arithmetic only.
struct Bits {
  // From a double that holds a Real's value exactly (or +0).
  static constexpr Real Make(double v) {
    Real r;
    r.value_ = v;
    return r;
  }
};

// v with `inc` added to its bits and the 13 dropped bits cleared, done on
// a vector of two doubles so that v stays in its floating-point register
// where the target has vector registers (a round trip through an integer
// register would double the latency of a step).
inline double AddAndClear(double v, uint64_t inc) {
  using Doubles = double __attribute__((vector_size(16)));
  using Words = uint64_t __attribute__((vector_size(16)));
  const Doubles both = {v, v};
  const Words bits = (std::bit_cast<Words>(both) + inc) & ~kDropped;
  return std::bit_cast<Doubles>(bits)[0];
}

// The stop of a failed step; out of line so the hot paths stay small, and
// taking the site by value so the hot paths need not keep it in memory.
[[noreturn]] void Stop(int error, Site site);

// A result s that lies on a 40-bit midpoint, rounded by the side of |s|
// on which the exact result lies: above goes up, below goes down, on it to
// even. Out of line, and the whole rest of the step, so the common path
// keeps s in its register: reached about once in 8192 steps on varied
// operands.
Outcome AddAtTie(double a, double b, double s);
Outcome MulAtTie(Real x, Real y, double s);
Outcome DivAtTie(Real x, Real y, double s);
Outcome SqrtAtTie(Real x, double s);

inline Real Checked(const Outcome& o, const Site& site) {
  if (o.error != 0) [[unlikely]]
    Stop(o.error, site);
  return o.value;
}

// The one round-and-pack routine that every step ends in. `v` is a finite double (0, subnormal or
// normal, either sign) and `tie_up` says whether a v exactly halfway
// between two 40-bit numbers goes up in magnitude (it matters for no other
// v). Returns v rounded to 40 bits, nearest, ties as `tie_up` says; then a
// magnitude above the largest Real is error 205 and one below the smallest
// positive Real is 0. A carry out of the 40 bits moves into the exponent
// field by itself.
inline Outcome RoundPack(double v, uint64_t tie_up) {
  const double r = AddAndClear(v, (kHalf - 1) + tie_up);
  // The carry raises the exponent field by at most one, so only a v in the
  // lowest or highest binade, or outside, needs the field of r itself.
  const unsigned field = static_cast<unsigned>(std::bit_cast<uint64_t>(v) >> 52) & 0x7FF;
  if (field - kMinField >= kMaxField - kMinField) [[unlikely]] {
    const unsigned rounded = static_cast<unsigned>(std::bit_cast<uint64_t>(r) >> 52) & 0x7FF;
    if (rounded > kMaxField) return {Real(), 205};
    if (rounded < kMinField) return {};  // below the smallest positive Real (or 0): +0
  }
  return {Bits::Make(r), 0};
}

// Whether a result s of the double unit lies exactly on a 40-bit midpoint.
inline bool OnMidpoint(double s) {
  return (std::bit_cast<uint64_t>(s) & kDropped) == kHalf;
}

}  // namespace real_detail

inline Outcome FromExact(bool negative, int exp2, u128 mag) {
  using namespace real_detail;
  if (mag == 0) return {};
  const uint64_t hi = static_cast<uint64_t>(mag >> 64);
  const int top =
      hi != 0 ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(static_cast<uint64_t>(mag));
  const int lead = exp2 + top;  // 2^lead <= value < 2^(lead + 1)
  // Far outside the range, where the double below could not hold it: the
  // ends RoundPack would reach.
  if (lead > 127) return {Real(), 205};
  if (lead < -140) return {};
  // The leading 53 bits as a double, the rest as a sticky tie-break.
  uint64_t t;
  bool sticky = false;
  if (top > 52) {
    t = static_cast<uint64_t>(mag >> (top - 52));
    sticky = (mag & ((u128{1} << (top - 52)) - 1)) != 0;
  } else {
    t = static_cast<uint64_t>(mag) << (52 - top);
  }
  const uint64_t u = (uint64_t{negative} << 63) | (static_cast<uint64_t>(lead + 1023) << 52) |
                     (t & ((uint64_t{1} << 52) - 1));
  return RoundPack(std::bit_cast<double>(u), sticky ? 1 : (t >> 13) & 1);
}

inline int Compare(const Real& x, const Real& y) {
  // Exact on the doubles: there is no NaN and no -0.
  const double a = x.ToDouble(), b = y.ToDouble();
  return static_cast<int>(a > b) - static_cast<int>(a < b);
}

inline Outcome TryAdd(Real x, Real y) {
  using namespace real_detail;
  const double a = x.ToDouble(), b = y.ToDouble(), s = a + b;
  if (OnMidpoint(s)) [[unlikely]]
    return AddAtTie(a, b, s);
  return RoundPack(s, 0);
}

inline Outcome TrySub(Real x, Real y) {
  using namespace real_detail;
  const double a = x.ToDouble(), b = y.ToDouble(), s = a - b;
  if (OnMidpoint(s)) [[unlikely]]
    return AddAtTie(a, -b, s);
  return RoundPack(s, 0);
}

inline Outcome TryMul(Real x, Real y) {
  using namespace real_detail;
  const double s = x.ToDouble() * y.ToDouble();
  if (OnMidpoint(s)) [[unlikely]]
    return MulAtTie(x, y, s);
  return RoundPack(s, 0);
}

inline Outcome TryDiv(Real x, Real y) {
  using namespace real_detail;
  if (y.IsZero()) [[unlikely]]
    return {Real(), 200};
  const double s = x.ToDouble() / y.ToDouble();
  if (OnMidpoint(s)) [[unlikely]]
    return DivAtTie(x, y, s);
  return RoundPack(s, 0);
}

inline Outcome TrySqrt(Real x) {
  using namespace real_detail;
  if (x.Negative()) [[unlikely]]
    return {Real(), 207};
  const double s = std::sqrt(x.ToDouble());
  if (OnMidpoint(s)) [[unlikely]]
    return SqrtAtTie(x, s);
  return RoundPack(s, 0);
}

inline Real Add(Real x, Real y, const Site& site) {
  return real_detail::Checked(TryAdd(x, y), site);
}
inline Real Sub(Real x, Real y, const Site& site) {
  return real_detail::Checked(TrySub(x, y), site);
}
inline Real Mul(Real x, Real y, const Site& site) {
  return real_detail::Checked(TryMul(x, y), site);
}
inline Real Div(Real x, Real y, const Site& site) {
  return real_detail::Checked(TryDiv(x, y), site);
}
inline Real Sqrt(Real x, const Site& site) {
  return real_detail::Checked(TrySqrt(x), site);
}

}  // namespace tochki
