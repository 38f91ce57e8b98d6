// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "real/decimal.h"

#include <array>
#include <bit>

#include "real/bignum.h"

namespace tochki {
namespace {

// 5^27 and 10^19 are the largest powers that fit 63/64 bits.
constexpr int kPow5Chunk = 27;
constexpr int kPow10Chunk = 19;

constexpr auto kPow5 = Powers<56>(5);  // 5^55 < 2^128

constexpr int BitLength(u128 v) {
  uint64_t hi = static_cast<uint64_t>(v >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<uint64_t>(v));
}

constexpr void MulPow5(Bignum& n, int k) {
  for (; k > 0; k -= kPow5Chunk)
    n.MulSmall(static_cast<uint64_t>(kPow5[k < kPow5Chunk ? k : kPow5Chunk]));
}
constexpr void MulPow10(Bignum& n, int k) {
  for (; k > 0; k -= kPow10Chunk)
    n.MulSmall(static_cast<uint64_t>(kPow10[k < kPow10Chunk ? k : kPow10Chunk]));
}
// n := floor(n / 5^k); true when a remainder was dropped.
bool DivPow5(Bignum& n, int k) {
  bool inexact = false;
  for (; k > 0; k -= kPow5Chunk)
    inexact |= n.DivSmall(static_cast<uint64_t>(kPow5[k < kPow5Chunk ? k : kPow5Chunk])) != 0;
  return inexact;
}
void DivPow10(Bignum& n, int k) {
  for (; k > 0; k -= kPow10Chunk)
    n.DivSmall(static_cast<uint64_t>(kPow10[k < kPow10Chunk ? k : kPow10Chunk]));
}

// The value m * 2^e2 (m > 0) rounded to 40 bits, ties to even, then
// range-checked, by the Real's own RoundPack. When m is not exact its lowest
// bit is sticky (set for a dropped non-zero remainder), and m then has at
// least 42 bits so the sticky bit lies below the rounding bit.
RoundedReal Nearest(u128 m, int e2) {
  const Outcome o = FromExact(false, e2, m);
  RoundedReal r;
  r.overflow = o.error != 0;
  r.underflow = !r.overflow && o.value.IsZero();
  r.value = o.value;
  return r;
}

// n * 2^e2 (n > 0), with `sticky` for a non-zero part dropped below n.
RoundedReal RoundBig(const Bignum& n, int e2, bool sticky) {
  int len = n.BitLength();
  if (len <= 128 && !sticky) return Nearest(n.BitsFrom(0), e2);
  int sh = len > 64 ? len - 64 : 0;
  u128 top = n.BitsFrom(sh);
  if (sticky || n.AnyBitBelow(sh)) top |= 1;
  return Nearest(top, e2 + sh);
}

// Sign of |x| - 10^q for a non-zero x (|x| = sig * 2^p), exact.
int ComparePow10(uint64_t sig, int p, int q) {
  if (q >= 0) {
    if (q > 38) return -1;  // 10^39 is above every Real
    u128 pow = kPow10[q];
    if (p >= 0) {
      u128 v = static_cast<u128>(sig) << p;
      return v < pow ? -1 : (v > pow ? 1 : 0);
    }
    if (BitLength(pow) - p > Real::kSigBits) return -1;
    uint64_t scaled = static_cast<uint64_t>(pow) << -p;
    return sig < scaled ? -1 : (sig > scaled ? 1 : 0);
  }
  if (p >= 0) return 1;
  // |x| against 10^q: sig * 10^-q against 2^s.
  int s = -p;
  if (-q <= 26) {  // sig * 10^26 < 2^127
    u128 a = static_cast<u128>(sig) * kPow10[-q];
    if (s >= 127) return -1;
    u128 pow2 = u128{1} << s;
    return a < pow2 ? -1 : (a > pow2 ? 1 : 0);
  }
  Bignum a(sig);
  MulPow10(a, -q);
  int len = a.BitLength();
  if (len != s + 1) return len > s + 1 ? 1 : -1;
  return a.AnyBitBelow(s) ? 1 : 0;
}

// The least significand s with s x 2^p >= 10^k, exact, or 2^40 when even
// the largest significand falls short: ceil(10^k / 2^p) worked out in a
// Bignum when the program is compiled.
constexpr uint64_t kNoSignificand = uint64_t{1} << Real::kSigBits;
constexpr uint64_t LeastSignificandReaching(int k, int p) {
  Bignum n(1);
  MulPow10(n, k > 0 ? k : 0);
  if (p < 0) n.ShiftLeft(-p);
  bool inexact = false;
  if (p > 0) {
    inexact = n.AnyBitBelow(p);
    n.ShiftRight(p);
  }
  for (int m = k < 0 ? -k : 0; m > 0; m -= kPow10Chunk)
    inexact |= n.DivSmall(static_cast<uint64_t>(kPow10[m < kPow10Chunk ? m : kPow10Chunk])) != 0;
  if (n.BitLength() > Real::kSigBits) return kNoSignificand;
  return static_cast<uint64_t>(n.BitsFrom(0)) + (inexact ? 1 : 0);
}

constexpr std::array<Binade, 256> MakeBinades() {
  std::array<Binade, 256> table{};
  for (int biased = 1; biased < 256; ++biased) {
    const int p = biased - Real::kScale;
    const int b = p + Real::kSigBits - 1;
    int lead = (b * 78913) >> 18;  // floor(b log10 2), near enough to correct
    while (LeastSignificandReaching(lead + 1, p) <= Real::kHidden) ++lead;
    while (LeastSignificandReaching(lead, p) > Real::kHidden) --lead;
    table[static_cast<size_t>(biased)] = {lead, LeastSignificandReaching(lead + 1, p)};
  }
  return table;
}

// floor(|x| / 10^place + 1/2) through a Bignum, for any place in range.
uint64_t RoundAtPlaceBig(uint64_t sig, int p, int place) {
  // R = floor((2 num + den) / (2 den)) with |x| / 10^place = num / den.
  Bignum num(sig);
  MulPow10(num, place < 0 ? -place : 0);
  num.ShiftLeft((p > 0 ? p : 0) + 1);
  int s = p < 0 ? -p : 0;
  int w = place > 0 ? place : 0;
  Bignum den(1);
  MulPow10(den, w);
  den.ShiftLeft(s);
  num.Add(den);
  DivPow10(num, w);
  num.ShiftRight(s + 1);
  return static_cast<uint64_t>(num.BitsFrom(0));
}

}  // namespace

constexpr std::array<Binade, 256> kBinades = MakeBinades();

RoundedReal DecimalToReal(u128 d, int k) {
  if (d == 0) return {};
  if (k > kMaxDecimalExponent || k < -kMaxDecimalExponent) {
    RoundedReal r;
    (k > 0 ? r.overflow : r.underflow) = true;
    return r;
  }
  int len = BitLength(d);
  if (k >= 0) {
    if (k < static_cast<int>(kPow5.size()) && len + BitLength(kPow5[k]) <= 128)
      return Nearest(d * kPow5[k], k);
    Bignum n(d);
    MulPow5(n, k);
    return RoundBig(n, k, false);
  }
  int m = -k;
  if (m <= kPow5Chunk) {
    // d / 10^m = (d * 2^s / 5^m) * 2^(-s-m); with d * 2^s >= 2^127 and
    // 5^m < 2^63 the quotient keeps more than 64 bits.
    int s = 128 - len;
    u128 n = d << s;
    u128 div = kPow5[m];
    u128 q = n / div;
    if (n % div != 0) q |= 1;
    return Nearest(q, -s - m);
  }
  // The numerator gets 66 bits more than 5^m has (2378/1024 > log2 5), so
  // the quotient keeps at least 65.
  int s = 66 + ((m * 2378) >> 10) + 1 - len;
  if (s < 0) s = 0;
  Bignum n(d);
  n.ShiftLeft(s);
  bool inexact = DivPow5(n, m);
  return RoundBig(n, -s - m, inexact);
}

int CompareWithPow10(Real x, int q) {
  if (x.IsZero()) return -1;
  return ComparePow10(x.Significand(), x.BiasedExponent() - Real::kScale, q);
}

uint64_t RoundAtPlace(Real x, int place) {
  if (x.IsZero()) return 0;
  uint64_t sig = x.Significand();
  int p = x.BiasedExponent() - Real::kScale;
  if (place <= 0 && place >= -kPow10Chunk && p < 0) {
    // sig * 10^-place < 2^104, divided by 2^s with half up.
    u128 num = static_cast<u128>(sig) * kPow10[-place];
    int s = -p;
    if (s > 104) return 0;
    return static_cast<uint64_t>((num >> s) + ((num >> (s - 1)) & 1));
  }
  if (place > 0 && place <= 38) {
    u128 den = kPow10[place];
    u128 num = sig;
    if (p >= 0) {
      num <<= p;  // at most 2^127
    } else if (BitLength(den) - p <= 127) {
      den <<= -p;
    } else {
      return 0;  // den above 2^127, |x| below 2^40: far below one half
    }
    u128 q = num / den;
    u128 rem = num % den;
    return static_cast<uint64_t>(q + (2 * rem >= den ? 1 : 0));
  }
  return RoundAtPlaceBig(sig, p, place);
}

LeadingDigits RoundToDigits(Real x, int n) {
  LeadingDigits r;
  if (x.IsZero()) return r;
  r.exponent = DecimalExponent(x);
  r.digits = RoundAtPlace(x, r.exponent + 1 - n);
  return r;
}

}  // namespace tochki
