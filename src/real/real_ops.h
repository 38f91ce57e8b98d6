// Inline definitions of the Real arithmetic; included by real/real.h only.
//
// A Real is held as the bits of the double with the same value, so each
// step first lets the double unit form its result s: the exact result
// rounded to 53 bits (correctly rounded for + - * / and the root, with no
// overflow or underflow of the double for any pair of Reals). Rounding s
// to 40 bits gives the exact result rounded to 40 bits, except when s lies
// exactly halfway between two 40-bit numbers: every such midpoint is itself
// a 53-bit number, so no midpoint can lie strictly between the exact result
// and s, and only a result that s rounded onto a midpoint needs to know on
// which side of s the exact result lies. That rare case is settled exactly
// (out of line, in integers or by an error-free sum) and handed to the same
// rounding routine as a tie-break.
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

namespace real_detail {

// value = sig * 2^(e - kScale) for a Real with biased exponent e.
inline constexpr int kScale = Real::kBias + Real::kSigBits - 1;  // 168

// A double's 13 fraction bits below the 40 kept ones, and their midpoint.
inline constexpr uint64_t kDropped = 0x1FFF, kHalf = 0x1000;
// The double exponent fields of the smallest and the largest Real binade.
inline constexpr unsigned kMinField = 1023 - 128, kMaxField = 1023 + 126;

// Access to the stored bits, for the arithmetic only.
struct Bits {
  static constexpr uint64_t Of(Real r) { return r.bits_; }
  static constexpr Real Make(uint64_t bits) {
    Real r;
    r.bits_ = bits;
    return r;
  }
};

// The stop of a failed step; out of line so the hot paths stay small, and
// taking the site by value so the hot paths need not keep it in memory.
[[noreturn]] void Stop(int error, Site site);

// Whether a result s (a 40-bit midpoint) goes up in magnitude: the exact
// result above |s| goes up, below it goes down, equal to it goes to even.
// Out of line: reached about once in 8192 steps on varied operands.
uint64_t AddTieUp(double a, double b, double s);
uint64_t MulTieUp(Real x, Real y, double s);
uint64_t DivTieUp(Real x, Real y, double s);
uint64_t SqrtTieUp(Real x, double s);

inline Real Checked(const Outcome& o, const Site& site) {
  if (o.error != 0) [[unlikely]]
    Stop(o.error, site);
  return o.value;
}

// The rounding of every step. `u` holds the bits of a double v (0, or a
// normal double of either sign) and `tie_up` says whether a v exactly
// halfway between two 40-bit numbers goes up in magnitude (it matters for
// no other v). Returns v rounded to 40 bits, nearest, ties as `tie_up`
// says; then a magnitude above the largest Real is error 205 and one below
// the smallest positive Real is 0. A carry out of the 40 bits moves into
// the exponent field by itself.
inline Outcome Round(uint64_t u, uint64_t tie_up) {
  const uint64_t r = (u + (kHalf - 1) + tie_up) & ~kDropped;
  const unsigned field = static_cast<unsigned>(r >> 52) & 0x7FF;
  if (field - kMinField > kMaxField - kMinField) [[unlikely]] {
    if (field > kMaxField) return {Real(), 205};
    return {};  // below the smallest positive Real (or 0 itself): +0
  }
  return {Bits::Make(r), 0};
}

// A result s of the double unit, rounded to 40 bits; `tie` gives the
// tie-break when s lies exactly on a midpoint.
template <class TieUp>
inline Outcome RoundResult(double s, TieUp tie) {
  const uint64_t u = std::bit_cast<uint64_t>(s);
  uint64_t tie_up = 0;
  if ((u & kDropped) == kHalf) [[unlikely]]
    tie_up = tie();
  return Round(u, tie_up);
}

}  // namespace real_detail

inline Outcome RoundClassify(bool negative, int exp2, u128 mag) {
  using namespace real_detail;
  if (mag == 0) return {};
  const uint64_t hi = static_cast<uint64_t>(mag >> 64);
  const int top =
      hi != 0 ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(static_cast<uint64_t>(mag));
  const int lead = exp2 + top;  // 2^lead <= value < 2^(lead + 1)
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
  return Round(u, sticky ? 1 : (t >> 13) & 1);
}

inline Real RoundPack(bool negative, int exp2, u128 mag, const Site& site) {
  return real_detail::Checked(RoundClassify(negative, exp2, mag), site);
}

inline int Compare(const Real& x, const Real& y) {
  // Exact on the doubles: there is no NaN and no -0.
  const double a = x.ToDouble(), b = y.ToDouble();
  return static_cast<int>(a > b) - static_cast<int>(a < b);
}

inline Outcome TryAdd(Real x, Real y) {
  using namespace real_detail;
  const double a = x.ToDouble(), b = y.ToDouble(), s = a + b;
  return RoundResult(s, [&] { return AddTieUp(a, b, s); });
}

inline Outcome TrySub(Real x, Real y) {
  using namespace real_detail;
  const double a = x.ToDouble(), b = y.ToDouble(), s = a - b;
  return RoundResult(s, [&] { return AddTieUp(a, -b, s); });
}

inline Outcome TryMul(Real x, Real y) {
  using namespace real_detail;
  const double s = x.ToDouble() * y.ToDouble();
  return RoundResult(s, [&] { return MulTieUp(x, y, s); });
}

inline Outcome TryDiv(Real x, Real y) {
  using namespace real_detail;
  if (y.IsZero()) [[unlikely]]
    return {Real(), 200};
  const double s = x.ToDouble() / y.ToDouble();
  return RoundResult(s, [&] { return DivTieUp(x, y, s); });
}

inline Outcome TrySqrt(Real x) {
  using namespace real_detail;
  if (x.Negative()) [[unlikely]]
    return {Real(), 207};
  const double s = std::sqrt(x.ToDouble());
  return RoundResult(s, [&] { return SqrtTieUp(x, s); });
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
