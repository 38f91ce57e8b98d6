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

}  // namespace

ShortString RealToText(Real value, int width, int decimals) {
  if (decimals > kMaxDigits) decimals = kMaxDigits;
  if (decimals < 0) decimals = 0;

  // The digits first, then the layout.
  const DecimalNumber shown = DigitsShown(value, decimals);

  // The longest text: sign, 39 integer digits, point, 11 decimals.
  char buf[64];
  char* end = buf + sizeof buf;
  char* p = end;
  if (shown.scale >= 0) {
    for (int i = 0; i < decimals; ++i) *--p = '0';
    if (decimals > 0) *--p = '.';
    for (int i = 0; i < shown.scale; ++i) *--p = '0';
    p = PutDecimal(shown.digits, 1, p);
  } else {
    int frac = -shown.scale;  // decimals held in the digits; the rest show 0
    const auto unit = static_cast<uint64_t>(kPow10[static_cast<size_t>(frac)]);
    for (int i = frac; i < decimals; ++i) *--p = '0';
    p = PutDecimal(shown.digits % unit, frac, p);
    *--p = '.';
    p = PutDecimal(shown.digits / unit, 1, p);
  }
  if (value.Negative()) *--p = '-';
  return RightAligned(std::string_view(p, static_cast<size_t>(end - p)), width);
}

}  // namespace tochki
