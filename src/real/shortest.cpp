// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "real/shortest.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
  u128 first = 0;  // the interval's integers m: first <= m <= last (none
  u128 last = 0;   // when first > last)
  int q = 0;
};

// The interval at the place 10^-t; false where its integers would not fit
// (4 sig 10^t < 2^126 needs t in 0..25, and the shifts q in 1..125).
bool InQuarterUnits(Real magnitude, int t, QuarterUnits& out) {
  const uint64_t sig = magnitude.Significand();
  const int q = 2 - (magnitude.BiasedExponent() - Real::kScale);
  if (t < 0 || t > 25 || q < 1 || q > 125) return false;
  const u128 pow = kPow10[static_cast<size_t>(t)];
  const u128 x = static_cast<u128>(sig) * 4 * pow;
  const u128 lo = x - (sig == Real::kHidden ? 1 : 2) * pow;
  const u128 hi = x + 2 * pow;
  const bool closed = sig % 2 == 0;
  const u128 one = u128{1} << q;
  u128 first = (lo + one - 1) >> q;
  if (!closed && (first << q) == lo) ++first;
  u128 last = hi >> q;
  if (!closed && (last << q) == hi) --last;
  out = {x, first, last, q};
  return true;
}

// The m nearest to the Real at the place 10^scale, or false when there is
// none; `handled` is false where the integers would not fit.
bool FitsInQuarterUnits(Real magnitude, int scale, bool& handled, uint64_t& out) {
  QuarterUnits u;
  handled = InQuarterUnits(magnitude, -scale, u);
  if (!handled || u.first > u.last) return false;
  const u128 near = std::clamp((u.x + (u128{1} << (u.q - 1))) >> u.q, u.first, u.last);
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

// The fast path of Shortest, for the usual magnitudes: the interval of
// decimals that read back, in quarter units as above, at the place of the
// 14th significant digit, where some decimal always lies in it. Its ends
// there are 64-bit integers [first, last]; the shortest decimal is the
// multiple of the largest power of ten 10^k within them, and the nearest of
// those to the Real is taken. False where the integers would not fit.
bool ShortestInQuarterUnits(Real magnitude, int lead, DecimalNumber& out) {
  const int t = kMostDigits - 1 - lead;
  QuarterUnits u;
  if (!InQuarterUnits(magnitude, t, u) || u.first > u.last || u.last > UINT64_MAX) return false;
  const u128 x = u.x;
  const int q = u.q;
  const auto lo_int = static_cast<uint64_t>(u.first), hi_int = static_cast<uint64_t>(u.last);
  // A multiple of 10^k lies in [lo_int, hi_int] while (lo_int - 1) / 10^k <
  // hi_int / 10^k (lo_int is at least 1: the interval lies above 0). Both
  // quotients are taken a digit at a time, a division by the constant 10
  // each, not by a power of ten held in a variable: the divisions were a
  // third of the time of the whole conversion.
  uint64_t below_lo = lo_int - 1, top = hi_int;
  uint64_t step = 1;
  int k = 0;
  while (k < kMostDigits - 1 && below_lo / 10 < top / 10) {
    below_lo /= 10;
    top /= 10;
    step *= 10;
    ++k;
  }
  const uint64_t lo_m = below_lo + 1, hi_m = top;  // the multiples of 10^k in it, over 10^k
  const uint64_t below = std::clamp(static_cast<uint64_t>(x >> q) / step, lo_m, hi_m);
  const uint64_t above = std::min(below + 1, hi_m);
  const u128 unit = static_cast<u128>(step) << q;
  const u128 v_below = below * unit, v_above = above * unit;
  const u128 d_below = x > v_below ? x - v_below : v_below - x;
  const u128 d_above = x > v_above ? x - v_above : v_above - x;
  // A tie goes to the larger magnitude, as the general path's rounding
  // half up at the place does.
  out = {d_above <= d_below ? above : below, k - t};
  return true;
}

// The fewest digits for |x| (x not 0), with no trailing zero. Some n-digit
// decimal reads back for every n from the shortest length on (append
// zeros), so outside the fast path the length is found by bisection.
// `fast` false takes the general path alone (RoundAtPlace and the reader),
// for comparing the two.
DecimalNumber Shortest(Real x, bool fast) {
  const Real magnitude = x.Negative() ? -x : x;
  const int lead = DecimalExponent(magnitude);
  DecimalNumber best;
  if (!fast || !ShortestInQuarterUnits(magnitude, lead, best)) {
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
  }
  while (best.digits % 10 == 0) {
    best.digits /= 10;
    ++best.scale;
  }
  return best;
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
  char written[20];
  const char* digits = PutDecimal(d.digits, 1, written + sizeof written);
  const auto count = static_cast<int>(written + sizeof written - digits);
  const int lead = d.scale + count - 1;  // the place of the leading digit
  int n = 0;
  auto put = [&](char c) { buf[n++] = c; };
  if (x.Negative()) put('-');
  if (lead < kFixedLow || lead > kFixedHigh) {
    put(digits[0]);
    if (count > 1) put('.');
    for (int k = 1; k < count; ++k) put(digits[k]);
    put('e');
    if (lead < 0) put('-');
    const auto e = static_cast<unsigned>(lead < 0 ? -lead : lead);  // at most 39
    n += e >= 10 ? 2 : 1;
    PutDecimal(e, 1, buf + n);
  } else if (lead < 0) {
    put('0');
    put('.');
    for (int k = -1; k > lead; --k) put('0');
    for (int k = 0; k < count; ++k) put(digits[k]);
  } else {
    // The integer digits (with zeros past the last significant one), then
    // the rest after a point.
    for (int k = 0; k <= lead; ++k) put(k < count ? digits[k] : '0');
    if (count > lead + 1) put('.');
    for (int k = lead + 1; k < count; ++k) put(digits[k]);
  }
  return n;
}

std::string ShortestText(Real x) {
  char buf[kShortestMax];
  return std::string(buf, static_cast<size_t>(ShortestChars(x, buf)));
}

}  // namespace tochki
