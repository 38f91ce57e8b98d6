// SPDX-License-Identifier: MIT
#include "listing/format.h"

#include <cstdint>
#include <string_view>

#include "real/decimal.h"

namespace tochki {
namespace {

// The most significant digits a Real's text shows.
constexpr int kMaxDigits = 11;

// Writes the decimal digits of v, at least `min_digits` of them (leading
// zeros), ending just before `end`; returns where they start.
char* PutDigits(uint64_t v, int min_digits, char* end) {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    --min_digits;
  } while (v != 0 || min_digits > 0);
  return p;
}

ShortString RightAligned(std::string_view text, int width) {
  static constexpr std::string_view kBlanks =
      "                                                                                "
      "                                                                                "
      "                                                                                "
      "               ";
  static_assert(kBlanks.size() == ShortString::kMax);
  ShortString s;
  const int pad = width - static_cast<int>(text.size());
  if (pad > 0) s.Append(kBlanks.substr(0, static_cast<size_t>(pad)));
  s.Append(text);
  return s;
}

// The digits a Real's text shows, |value| rounded half up at 10^place: the
// last decimal, or the 11th significant digit when that comes first
// (|value| >= 10^(11 - decimals)). A carry may leave one digit more, which
// the layout writes whole.
struct ShownDigits {
  uint64_t digits = 0;
  int place = 0;
};
ShownDigits DigitsShown(Real value, int decimals) {
  if (value.IsZero()) return {0, -decimals};
  if (CompareWithPow10(value, kMaxDigits - decimals) >= 0) {
    const LeadingDigits leading = RoundToDigits(value, kMaxDigits);
    return {leading.digits, leading.exponent + 1 - kMaxDigits};
  }
  return {RoundAtPlace(value, -decimals), -decimals};
}

}  // namespace

ShortString IntToText(int32_t value, int width) {
  char buf[16];
  char* end = buf + sizeof buf;
  uint32_t mag = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* p = PutDigits(mag, 1, end);
  if (value < 0) *--p = '-';
  return RightAligned(std::string_view(p, static_cast<size_t>(end - p)), width);
}

ShortString RealToText(Real value, int width, int decimals) {
  if (decimals > kMaxDigits) decimals = kMaxDigits;
  if (decimals < 0) decimals = 0;

  // The digits first, then the layout.
  const ShownDigits shown = DigitsShown(value, decimals);

  // The longest text: sign, 39 integer digits, point, 11 decimals.
  char buf[64];
  char* end = buf + sizeof buf;
  char* p = end;
  if (shown.place >= 0) {
    for (int i = 0; i < decimals; ++i) *--p = '0';
    if (decimals > 0) *--p = '.';
    for (int i = 0; i < shown.place; ++i) *--p = '0';
    p = PutDigits(shown.digits, 1, p);
  } else {
    int frac = -shown.place;  // decimals held in the digits; the rest show 0
    uint64_t unit = 1;
    for (int i = 0; i < frac; ++i) unit *= 10;
    for (int i = frac; i < decimals; ++i) *--p = '0';
    p = PutDigits(shown.digits % unit, frac, p);
    *--p = '.';
    p = PutDigits(shown.digits / unit, 1, p);
  }
  if (value.Negative()) *--p = '-';
  return RightAligned(std::string_view(p, static_cast<size_t>(end - p)), width);
}

}  // namespace tochki
