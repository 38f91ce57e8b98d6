// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The out-of-line part of Real: conversions and the stop of a failed step.
#include "real/real.h"

#include <bit>
#include <cstring>

#include "base/stop.h"

namespace tochki {

namespace real_detail {

void Stop(int error, Site site) {
  RuntimeStop(error, site);
}

namespace {

// The 53-bit significand S and exponent field of a normal double s:
// |s| = S * 2^(field - 1075).
struct Unpacked {
  u128 sig;
  int field;
};
Unpacked Unpack(double s) {
  const uint64_t u = std::bit_cast<uint64_t>(s);
  return {(u & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52),
          static_cast<int>((u >> 52) & 0x7FF)};
}

// Sign of a * 2^t - b, for values whose shifted forms fit 128 bits.
int CompareScaled(u128 a, int t, u128 b) {
  if (t >= 0) {
    a <<= t;
  } else {
    b <<= -t;
  }
  return static_cast<int>(a > b) - static_cast<int>(a < b);
}

// s rounded by the side of |s| on which the exact magnitude lies.
Outcome RoundBySide(int side, double s) {
  uint64_t tie_up = side > 0 ? 1 : 0;
  if (side == 0) tie_up = (std::bit_cast<uint64_t>(s) >> 13) & 1;  // on the midpoint: to even
  return RoundPack(s, tie_up);
}

}  // namespace

Outcome AddAtTie(double a, double b, double s) {
  // The error-free sum: a + b = s + e exactly, e a double too (Knuth's
  // two-sum; exact in round-to-nearest without overflow).
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  const int side = e == 0 ? 0 : ((e > 0) == (s > 0) ? 1 : -1);
  return RoundBySide(side, s);
}

Outcome MulAtTie(Real x, Real y, double s) {
  // |x * y| = P * 2^(ex + ey - 336) against S * 2^(field - 1075).
  const u128 p = static_cast<u128>(x.Significand()) * y.Significand();
  const Unpacked v = Unpack(s);
  const int t = (x.BiasedExponent() + y.BiasedExponent() - 2 * kScale) - (v.field - 1075);
  return RoundBySide(CompareScaled(p, t, v.sig), s);
}

Outcome DivAtTie(Real x, Real y, double s) {
  // |x / y| against |s|: A * 2^(ea - eb) against S * B * 2^(field - 1075).
  const Unpacked v = Unpack(s);
  const int t = x.BiasedExponent() - y.BiasedExponent() - (v.field - 1075);
  return RoundBySide(CompareScaled(x.Significand(), t, v.sig * y.Significand()), s);
}

Outcome SqrtAtTie(Real x, double s) {
  // x against s^2: A * 2^(ex - 168) against S^2 * 2^(2 (field - 1075)).
  const Unpacked v = Unpack(s);
  const int t = (x.BiasedExponent() - kScale) - 2 * (v.field - 1075);
  return RoundBySide(CompareScaled(x.Significand(), t, v.sig * v.sig), s);
}

}  // namespace real_detail

Real Real::FromBytes(const std::array<uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return Real();
  uint64_t bits = 0;  // the fraction in bits 0..38, the sign in bit 39
  for (int k = 5; k >= 1; --k) bits = (bits << 8) | bytes[k];
  return FromParts((bits >> 39) != 0, bytes[0], (bits & (kHidden - 1)) | kHidden);
}

std::array<uint8_t, 6> Real::ToBytes() const {
  std::array<uint8_t, 6> bytes{};
  if (IsZero()) return bytes;
  const uint64_t bits = (Significand() & (kHidden - 1)) | (Negative() ? kHidden : 0);
  bytes[0] = static_cast<uint8_t>(BiasedExponent());
  for (int k = 1; k <= 5; ++k) bytes[k] = static_cast<uint8_t>(bits >> (8 * (k - 1)));
  return bytes;
}

Real Real::FromUint(uint64_t v) {
  // At most 2^64: far inside the range, so the stop can never happen.
  return FromExact(false, 0, v).value;
}

Real Real::FromInt(int64_t v) {
  const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return FromExact(v < 0, 0, mag).value;
}

Real Real::FromDouble(double d, const Site& site) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    // An infinity is beyond the range; a NaN is no number at all.
    real_detail::Stop((bits & ((uint64_t{1} << 52) - 1)) == 0 ? 205 : 207, site);
  }
  // The double is exact, so a midpoint goes to even; a subnormal, far below
  // the smallest Real, rounds to 0.
  return real_detail::Checked(real_detail::RoundPack(d, (bits >> 13) & 1), site);
}

}  // namespace tochki
