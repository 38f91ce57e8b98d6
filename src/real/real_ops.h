// Inline definitions of the Real arithmetic; included by real/real.h only.
//
// Every step works on the unpacked parts (the significand with its leading
// bit, the biased exponent, the sign), forms its exact result or a truncated
// one with a sticky bit, and ends in RoundClassify, the one rounding routine.
// Division and square root take their 53-bit quotient or root from the
// double unit (correctly rounded there), then settle by an exact integer
// check on which side of it the true result lies, so the 40-bit rounding
// sees the true result and never rounds twice.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tochki {

namespace real_detail {

// value = sig * 2^(e - kScale) for a Real with biased exponent e.
inline constexpr int kScale = Real::kBias + Real::kSigBits - 1;  // 168

// The stop of a failed step; out of line so the hot paths stay small.
[[noreturn]] void Stop(int error, const Site& site);

// mag >> n, with the bits shifted out ORed into the lowest bit (n >= 0).
inline u128 ShiftRightJam(u128 mag, int n) {
  if (n <= 0) return mag;
  if (n >= 128) return mag != 0;
  return (mag >> n) | ((mag << (128 - n)) != 0);
}
inline uint64_t ShiftRightJam64(uint64_t mag, int n) {
  if (n <= 0) return mag;
  if (n >= 64) return mag != 0;
  return (mag >> n) | ((mag << (64 - n)) != 0);
}

// Orders magnitudes: the exponent above the significand (0 for 0).
inline uint64_t MagnitudeKey(const Real& r) {
  return (static_cast<uint64_t>(r.BiasedExponent()) << Real::kSigBits) | r.Significand();
}

inline Real Checked(const Outcome& o, const Site& site) {
  if (o.error != 0) [[unlikely]]
    Stop(o.error, site);
  return o.value;
}

// The exact result r of a division or root lies within half a unit of the
// 53-bit integer `approx`; `side` is the sign of r - approx. Returns 2r
// truncated with a sticky bit: 2 * approx, or one below or above it, which
// lies strictly between the same rounding boundaries as 2r does.
inline uint64_t Settle(uint64_t approx, int side) {
  return (approx << 1) + static_cast<uint64_t>(static_cast<int64_t>(side));
}

}  // namespace real_detail

inline Outcome RoundClassify(bool negative, int exp2, u128 mag) {
  using namespace real_detail;
  if (mag == 0) return {};
  // Bring the leading bit to bit 62: the 40 kept bits are 62..23, the round
  // bit is 22, and the bits below (with any jam) are the sticky part.
  uint64_t m;
  int top;
  const uint64_t hi = static_cast<uint64_t>(mag >> 64);
  if (hi != 0) {
    top = 127 - std::countl_zero(hi);
    m = static_cast<uint64_t>(ShiftRightJam(mag, top - 62));
  } else {
    const uint64_t lo = static_cast<uint64_t>(mag);
    top = 63 - std::countl_zero(lo);
    m = top > 62 ? (lo >> 1) | (lo & 1) : lo << (62 - top);
  }
  // Nearest, ties to even: add just under half a unit, plus the kept lsb.
  uint64_t sig = (m + 0x3FFFFF + ((m >> 23) & 1)) >> 23;
  const int carry = static_cast<int>(sig >> Real::kSigBits);  // 2^40: a new binade
  sig >>= carry;
  const int e = exp2 + top + Real::kBias + carry;
  if (static_cast<unsigned>(e - 1) > 254u) [[unlikely]] {
    if (e > 255) return {Real(), 205};
    return {};  // below the smallest positive Real: 0, no report
  }
  return {Real::FromParts(negative, e, sig), 0};
}

inline Real RoundPack(bool negative, int exp2, u128 mag, const Site& site) {
  return real_detail::Checked(RoundClassify(negative, exp2, mag), site);
}

inline int Compare(const Real& x, const Real& y) {
  // The exponent above the significand orders magnitudes; the sign turns it.
  auto key = [](const Real& r) {
    const int64_t k = static_cast<int64_t>(real_detail::MagnitudeKey(r));
    return r.Negative() ? -k : k;
  };
  const int64_t kx = key(x), ky = key(y);
  return (kx > ky) - (kx < ky);
}

inline Outcome TryAdd(Real x, Real y) {
  using namespace real_detail;
  // x the larger magnitude; a zero y (significand 0) adds nothing.
  if (MagnitudeKey(x) < MagnitudeKey(y)) std::swap(x, y);
  const int d = x.BiasedExponent() - y.BiasedExponent();
  const uint64_t mx = x.Significand() << 23;  // leading bit at 62: room for the carry
  const uint64_t my = ShiftRightJam64(y.Significand() << 23, d < 63 ? d : 63);
  // With d >= 2 the sum keeps its leading bit at 61 or above, so the jam
  // stays far below the round bit; with d <= 1 nothing was shifted out.
  const uint64_t m = x.Negative() == y.Negative() ? mx + my : mx - my;
  return RoundClassify(x.Negative(), x.BiasedExponent() - kScale - 23, m);
}

inline Outcome TrySub(Real x, Real y) {
  return TryAdd(x, -y);
}

inline Outcome TryMul(Real x, Real y) {
  using namespace real_detail;
  // The 80-bit product (0 if either is 0), narrowed to 64 bits with a jam.
  const u128 p = static_cast<u128>(x.Significand()) * y.Significand();
  const uint64_t m = static_cast<uint64_t>(p >> 16) | ((static_cast<uint64_t>(p) & 0xFFFF) != 0);
  return RoundClassify(x.Negative() != y.Negative(),
                       x.BiasedExponent() + y.BiasedExponent() - 2 * kScale + 16, m);
}

inline Outcome TryDiv(Real x, Real y) {
  using namespace real_detail;
  if (y.IsZero()) [[unlikely]]
    return {Real(), 200};
  const uint64_t a = x.Significand(), b = y.Significand();
  // a/b in (1/2, 2): the double quotient is a/b rounded to 53 bits, and
  // q = that * 2^62 an integer in [2^61, 2^63) (0 for x = 0).
  const double qd =
      static_cast<double>(static_cast<int64_t>(a)) / static_cast<double>(static_cast<int64_t>(b));
  const uint64_t q = static_cast<uint64_t>(static_cast<int64_t>(qd * 0x1p62));
  const u128 exact = static_cast<u128>(a) << 62, approx = static_cast<u128>(q) * b;
  const int side = (exact > approx) - (exact < approx);
  return RoundClassify(x.Negative() != y.Negative(), x.BiasedExponent() - y.BiasedExponent() - 63,
                       Settle(q, side));
}

inline Outcome TrySqrt(Real x) {
  using namespace real_detail;
  if (x.Negative()) [[unlikely]]
    return {Real(), 207};
  if (x.IsZero()) return {};
  // x = a * 2^e2 with e2 even and a in [2^39, 2^41).
  int e2 = x.BiasedExponent() - kScale;
  uint64_t a = x.Significand();
  if (e2 & 1) {
    a <<= 1;
    e2 -= 1;
  }
  // sqrt(a) in [2^19.5, 2^20.5): the double root rounded to 53 bits, and
  // s = that * 2^42 an integer below 2^63.
  const double sd = std::sqrt(static_cast<double>(static_cast<int64_t>(a)));
  const uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(sd * 0x1p42));
  const u128 exact = static_cast<u128>(a) << 84, approx = static_cast<u128>(s) * s;
  const int side = (exact > approx) - (exact < approx);
  return RoundClassify(false, e2 / 2 - 43, Settle(s, side));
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
