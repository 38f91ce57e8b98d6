// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "real/fixed_text.h"

#include <cstdint>
#include <string_view>

#include "base/digits.h"
#include "real/decimal.h"

namespace tochki {
namespace {

// The most significant digits a Real's text shows.
constexpr int kMaxDigits = 11;

// The digits a Real's text shows, |value| rounded half up at 10^scale: the
// last decimal, or the 11th significant digit when that comes first
// (|value| >= 10^(11 - decimals)). A carry may leave one digit more, which
// the layout writes whole.
DecimalNumber DigitsShown(Real value, int decimals) {
  if (value.IsZero()) return {0, -decimals};
  if (CompareWithPow10(value, kMaxDigits - decimals) >= 0) {
    const LeadingDigits leading = RoundToDigits(value, kMaxDigits);
    return {leading.digits, leading.exponent + 1 - kMaxDigits};
  }
  return {RoundAtPlace(value, -decimals), -decimals};
}

// The text's digits: `whole` and then `whole_zeros` zeros before the point,
// `frac` in `frac_digits` digits after it (leading zeros kept), and zeros
// for the rest of the decimals.
struct FixedDigits {
  uint64_t whole = 0;
  int whole_zeros = 0;
  uint64_t frac = 0;
  int frac_digits = 0;
};

// DigitsShown's number split at the point.
FixedDigits GeneralDigitsShown(Real value, int decimals) {
  const DecimalNumber shown = DigitsShown(value, decimals);
  if (shown.scale >= 0) return {shown.digits, shown.scale, 0, 0};
  const auto unit = static_cast<uint64_t>(kPow10[static_cast<size_t>(-shown.scale)]);
  return {shown.digits / unit, 0, shown.digits % unit, -shown.scale};
}

// The text of the usual magnitudes, worked out in 64-bit integers without
// a division by a power of ten: |value| = sig / 2^s with s in 1..63
// (2^-24 <= |value| < 2^39) and decimals 0..7. The integer part of
// |value| is sig >> s and its fraction f / 2^s with f the s low bits of
// sig; f * 10^decimals < 2^40 * 10^7 < 2^64, so the decimals shown,
// floor(f * 10^decimals / 2^s) and one more when bit s - 1 is set (half
// up), are exact, and |value| * 10^decimals rounds to the integer part
// times 10^decimals plus them, as RoundAtPlace rounds it. A carry to
// 10^decimals moves into the integer part. The integer part is below
// 10^(11 - decimals) exactly when |value| is, the test DigitsShown makes.
// Written backwards to end just before `end`, with the sign; nullptr, and
// nothing written, for every other value.
char* PutUsual(Real value, int decimals, char* end) {
  const int s = Real::kScale - value.BiasedExponent();
  if (decimals < 0 || decimals > 7 || s < 1 || s > 63 || value.IsZero()) return nullptr;
  const uint64_t sig = value.Significand();
  uint64_t whole = sig >> s;
  if (whole >= static_cast<uint64_t>(kPow10[kMaxDigits - decimals])) return nullptr;
  const auto unit = static_cast<uint64_t>(kPow10[decimals]);
  const uint64_t scaled = (sig & ((uint64_t{1} << s) - 1)) * unit;
  uint64_t frac = (scaled >> s) + (scaled >> (s - 1) & 1);
  if (frac == unit) {
    ++whole;
    frac = 0;
  }
  char* p = end;
  if (decimals > 0) {
    p = PutDecimal(frac, decimals, p);
    *--p = '.';
  }
  p = PutDecimal(whole, 1, p);
  if (value.Negative()) *--p = '-';
  return p;
}

// The text of the digits with `decimals` digits after the point (none at
// 0) and the sign, written backwards to end just before `end`.
char* PutFixed(bool negative, const FixedDigits& shown, int decimals, char* end) {
  char* p = end;
  for (int i = shown.frac_digits; i < decimals; ++i) *--p = '0';
  if (shown.frac_digits > 0) p = PutDecimal(shown.frac, shown.frac_digits, p);
  if (decimals > 0) *--p = '.';
  for (int i = 0; i < shown.whole_zeros; ++i) *--p = '0';
  p = PutDecimal(shown.whole, 1, p);
  if (negative) *--p = '-';
  return p;
}

// The general path, kept out of line so that the usual one does not save
// and restore the registers it needs.
[[gnu::noinline]] char* PutGeneral(Real value, int decimals, char* end) {
  if (decimals > kMaxDigits) decimals = kMaxDigits;
  if (decimals < 0) decimals = 0;
  return PutFixed(value.Negative(), GeneralDigitsShown(value, decimals), decimals, end);
}

}  // namespace

char* PutRealText(Real value, int decimals, char* end) {
  if (char* p = PutUsual(value, decimals, end)) return p;
  return PutGeneral(value, decimals, end);
}

char* PutRealTextOnPath(Real value, int decimals, char* end, bool fast) {
  return fast ? PutRealText(value, decimals, end) : PutGeneral(value, decimals, end);
}

ShortString RealToText(Real value, int width, int decimals) {
  char buf[kRealTextMax];
  char* end = buf + sizeof buf;
  const char* p = PutRealText(value, decimals, end);
  return RightAligned(std::string_view(p, static_cast<size_t>(end - p)), width);
}

}  // namespace tochki
