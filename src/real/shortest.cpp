// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "real/shortest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/digits.h"
#include "real/decimal.h"

namespace tochki {
namespace {

// 40 bits always round-trip in 14 significant digits (ceil(40 log10 2) + 1).
constexpr int kMostDigits = 14;

// Fixed notation for a leading digit at the 10^kFixedLow .. 10^kFixedHigh place.
constexpr int kFixedLow = -5;
constexpr int kFixedHigh = 14;

bool ReadsBackAs(uint64_t digits, int scale, Real magnitude) {
  if (digits == 0) return false;
  const RoundedReal r = DecimalToReal(digits, scale);
  return !r.overflow && r.value == magnitude;
}

// The interval of decimals that read back as a Real sig x 2^p reaches half
// a unit (2^(p-1)) above it and below, except below a power of two, where
// the next Real down is half as far, so a quarter unit. Ties go to the even
// significand: the ends belong to the interval when sig is even.
//
// Fast path, for the usual magnitudes: the decimals m x 10^-t (t >= 0)
// in the interval are the integers m in [lo, hi] x 10^t, which in quarter
// units over 2^q (q = 2 - p) are shifts and products of 128-bit integers.
struct QuarterUnits {
  u128 x = 0;      // the Real, in quarter units x 10^t
  u128 below = 0;  // the interval's integers m: below < m <= top (none
  u128 top = 0;    // when below >= top)
  int q = 0;
};

// The interval of |r| at the place 10^-t; false where its integers would not fit
// (4 sig 10^t < 2^126 needs t in 0..25, and the shifts q in 1..125). An
// integer m is inside when m 2^q >= lo, that is m > (lo - 1) / 2^q, or
// m 2^q > lo, m > lo / 2^q, for an open end; and when m 2^q <= hi, that is
// m <= hi / 2^q, or m 2^q < hi, m <= (hi - 1) / 2^q.
inline bool InQuarterUnits(Real r, int t, QuarterUnits& out) {
  const uint64_t sig = r.Significand();
  const int q = 2 - (r.BiasedExponent() - Real::kScale);
  if (t < 0 || t > 25 || q < 1 || q > 125) return false;
  const u128 pow = kPow10[static_cast<size_t>(t)];
  const u128 x = static_cast<u128>(sig) * 4 * pow;
  const u128 lo = x - (sig == Real::kHidden ? 1 : 2) * pow;
  const u128 hi = x + 2 * pow;
  const bool closed = sig % 2 == 0;
  out = {x, (lo - (closed ? 1 : 0)) >> q, (hi - (closed ? 0 : 1)) >> q, q};
  return true;
}

// The m nearest to the Real at the place 10^scale, or false when there is
// none; `handled` is false where the integers would not fit.
bool FitsInQuarterUnits(Real magnitude, int scale, bool& handled, uint64_t& out) {
  QuarterUnits u;
  handled = InQuarterUnits(magnitude, -scale, u);
  if (!handled || u.below >= u.top) return false;
  const u128 near = std::clamp((u.x + (u128{1} << (u.q - 1))) >> u.q, u.below + 1, u.top);
  out = static_cast<uint64_t>(near);
  return true;
}

// The decimal of n significant digits that reads back as `magnitude`,
// whose leading place is `lead` (before rounding), if there is one. The
// general path: the nearest n-digit decimal first; when the reader does not
// take it back, the neighbour on the other side may still fall inside.
bool FitsIn(Real magnitude, int lead, int n, bool quarter_units, DecimalNumber& out) {
  const int scale = lead + 1 - n;
  bool handled = false;
  uint64_t digits = 0;
  const bool fits = quarter_units && FitsInQuarterUnits(magnitude, scale, handled, digits);
  if (handled) {
    if (fits) out = {digits, scale};
    return fits;
  }
  const uint64_t near = RoundAtPlace(magnitude, scale);
  // The neighbour below 1 would be 0, which never reads back: no wrap to
  // 2^64 - 1.
  for (uint64_t candidate : {near, near + 1, near > 0 ? near - 1 : 0}) {
    if (ReadsBackAs(candidate, scale, magnitude)) {
      out = {candidate, scale};
      return true;
    }
  }
  return false;
}

// For each biased exponent, the coarsest place 10^-t (t >= 0) where the
// interval of a Real with it, 4 x 10^t quarter units over 2^q wide when the
// Real is not a power of two (q = 2 - p), is wider than 1: 4 x 10^t > 2^q,
// so an integer always lies inside (and the interval is at most 10 wide,
// where t > 0). A power of two, whose interval is 3/4 as wide, starts a
// place finer. -1 where the shift q is outside 1..125.
constexpr std::array<int16_t, 256> MakeStartPlaces() {
  std::array<int16_t, 256> table{};
  for (int biased = 0; biased < 256; ++biased) {
    const int q = 2 - (biased - Real::kScale);
    int t = q < 1 || q > 125 ? -1 : 0;
    while (t >= 0 && q > 2 && kPow10[static_cast<size_t>(t)] <= u128{1} << (q - 2)) ++t;
    table[static_cast<size_t>(biased)] = static_cast<int16_t>(t);
  }
  return table;
}
constexpr auto kStartPlaces = MakeStartPlaces();

// The fast path of Shortest, for the usual magnitudes: the interval of
// decimals that read back, in quarter units as above, at the start place,
// where some decimal always lies in it. Its integers are below < m <= top;
// the shortest decimal is a multiple of the largest power of ten 10^k with
// one of them, and of those the nearest to the Real is taken. It ends in a
// digit other than 0, since no multiple of 10^(k+1) lies inside. False
// where the integers would not fit. The sign of x is not looked at.
bool ShortestInQuarterUnits(Real x, DecimalNumber& out) {
  const int start = kStartPlaces[static_cast<size_t>(x.BiasedExponent())];
  const int t = start + (x.Significand() == Real::kHidden ? 1 : 0);
  QuarterUnits u;
  if (!InQuarterUnits(x, t, u) || u.below >= u.top || u.top >= u128{1} << 62) return false;
  // A multiple of 10^k lies in it while below / 10^k < top / 10^k. Both
  // quotients are taken a digit at a time, a division by the constant 10
  // each, not by a power of ten held in a variable: the divisions were a
  // third of the time of the whole conversion. Both reach 0 at the latest
  // (top < 2^62 < 10^19), where the loop ends; from the start place the
  // loop mostly ends at once or after one digit.
  auto below = static_cast<uint64_t>(u.below), top = static_cast<uint64_t>(u.top);
  uint64_t step = 1;
  int k = 0;
  while (below / 10 < top / 10) {
    below /= 10;
    top /= 10;
    step *= 10;
    ++k;
  }
  // The one multiple inside, or the nearest of several, a tie to the
  // larger magnitude as the general path's rounding half up at the place:
  // floor(v / 10^k + 1/2) for the Real's v = x / 2^q, which is
  // floor((floor(2v) + 10^k) / 2) divided by 10 k times (v < 2^62 + 1, so
  // it fits); then the nearest inside when that falls outside.
  if (top == below + 1) {
    out = {top, k - t};
    return true;
  }
  auto m = static_cast<uint64_t>(((u.x >> (u.q - 1)) + step) >> 1);
  for (int j = 0; j < k; ++j) m /= 10;
  out = {std::clamp(m, below + 1, top), k - t};
  return true;
}

// The fewest digits for |x| (x not 0), with no trailing zero. Some n-digit
// decimal reads back for every n from the shortest length on (append
// zeros), so outside the fast path the length is found by bisection, and
// the zeros that a rounding up leaves are dropped.
// `fast` false takes the general path alone (RoundAtPlace and the reader),
// for comparing the two.
DecimalNumber Shortest(Real x, bool fast) {
  DecimalNumber best;
  if (fast && ShortestInQuarterUnits(x, best)) return best;
  const Real magnitude = x.Negative() ? -x : x;
  const int lead = DecimalExponent(x);
  if (!FitsIn(magnitude, lead, kMostDigits, fast, best)) std::abort();  // 14 digits always do
  int fits = kMostDigits, fails = 0;
  while (fits - fails > 1) {
    const int n = (fits + fails) / 2;
    DecimalNumber d;
    if (FitsIn(magnitude, lead, n, fast, d)) {
      fits = n;
      best = d;
    } else {
      fails = n;
    }
  }
  while (best.digits % 10 == 0) {
    best.digits /= 10;
    ++best.scale;
  }
  return best;
}

// The number of decimal digits of v > 0: bit_width(v) x 1233 / 4096 (just
// below log10 2) is the digit count of v or one less.
int DigitCount(uint64_t v) {  // guess <= 19: 10^guess fits 64 bits
  const auto guess = static_cast<int>((std::bit_width(v) * 1233) >> 12);
  return guess + (v >= static_cast<uint64_t>(kPow10[static_cast<size_t>(guess)]) ? 1 : 0);
}

// The digits of a decimal d < 10^16: all sixteen places written with
// leading zeros, each a pair or a quarter of them at a time in 32 bits,
// then `count` of them from `first`. The 16 bytes from any digit on can be
// copied (zeros follow the last), so each piece of the text is one copy of
// fixed size, which the compiler makes two moves, where a copy of the
// digits' own length would be a call of memcpy; the bytes copied past a
// piece are written over by the next one or lie past the text's end.
struct Digits {
  char places[32] = {};
  const char* first = places;
  int count = 0;
};

void PutFour(uint32_t v, char* out) {  // v < 10^4
  std::memcpy(out, kDigitPairs + size_t{v / 100} * 2, 2);
  std::memcpy(out + 2, kDigitPairs + size_t{v % 100} * 2, 2);
}

void PutEight(uint32_t v, char* out) {  // v < 10^8
  PutFour(v / 10000, out);
  PutFour(v % 10000, out + 4);
}

Digits DigitsOf(uint64_t d) {
  constexpr uint64_t kEight = 100000000;
  Digits r;
  PutEight(static_cast<uint32_t>(d / kEight), r.places);
  PutEight(static_cast<uint32_t>(d % kEight), r.places + 8);
  r.count = DigitCount(d);
  r.first = r.places + 16 - r.count;
  return r;
}

// The n (at most 16) bytes from `from` at `to`, by a copy of 16; returns
// the end of the n.
char* Put(char* to, const char* from, int n) {
  std::memcpy(to, from, 16);
  return to + n;
}

// "1.25e-6", "2e38": the leading digit, the point and the rest when there
// are more, and the exponent (at most 39 either way). The digits' copy
// ends at byte 19 at most (from p at most one byte into the buffer), the
// text at byte 20.
char* PutWithExponent(const Digits& d, int lead, char* p) {
  *p++ = d.first[0];
  if (d.count > 1) {
    *p++ = '.';
    p = Put(p, d.first + 1, d.count - 1);
  }
  *p++ = 'e';
  if (lead < 0) *p++ = '-';
  const int e = lead < 0 ? -lead : lead;
  if (e < 10) {
    *p++ = static_cast<char>('0' + e);
    return p;
  }
  std::memcpy(p, kDigitPairs + 2 * static_cast<size_t>(e), 2);
  return p + 2;
}

// "0.000125", "-1250", "0.25", "1.5": fixed notation, for a leading place
// of kFixedLow .. kFixedHigh. At most 32 bytes written, from p at most
// one byte into the buffer: an integer's digits take 1 + 16, then its
// zeros 16 from at most byte 15 (14 digits and a sign); a fraction has at
// most 12 digits before its point (fewer than its at most 14 in all).
char* PutFixed(const Digits& d, int lead, char* p) {
  if (lead < 0) {
    std::copy_n("0.0000", 6, p);  // the point and zeros to place -lead - 1
    return Put(p + 1 - lead, d.first, d.count);
  }
  if (d.count <= lead + 1) {
    // An integer: the digits, then zeros up to the units place.
    p = Put(p, d.first, d.count);
    return Put(p, "0000000000000000", lead + 1 - d.count);
  }
  p = Put(p, d.first, lead + 1);
  *p++ = '.';
  return Put(p, d.first + lead + 1, d.count - lead - 1);
}

}  // namespace

int ShortestChars(Real x, char* buf) {
  return ShortestCharsOnPath(x, buf, true);
}

int ShortestCharsOnPath(Real x, char* buf, bool fast) {
  if (x.IsZero()) {
    buf[0] = '0';
    return 1;
  }
  const DecimalNumber d = Shortest(x, fast);
  const Digits digits = DigitsOf(d.digits);
  const int lead = d.scale + digits.count - 1;  // the place of the leading digit
  char* p = buf;
  if (x.Negative()) *p++ = '-';
  if (lead < kFixedLow || lead > kFixedHigh) {
    p = PutWithExponent(digits, lead, p);
  } else {
    p = PutFixed(digits, lead, p);
  }
  return static_cast<int>(p - buf);
}

std::string ShortestText(Real x) {
  char buf[kShortestMax];
  return std::string(buf, static_cast<size_t>(ShortestChars(x, buf)));
}

}  // namespace tochki
