// SPDX-License-Identifier: MIT
#include "real/read_decimal.h"

#include <algorithm>
#include <cstdint>

#include "base/digits.h"

namespace tochki {
namespace {

// D only grows, so once it reaches this it cannot be a Real's digits.
constexpr u128 kTooBig = u128{1} << 127;

}  // namespace

Mantissa ReadMantissa(std::string_view text) {
  // Digits go into a 64-bit accumulator while they surely fit, then into
  // 128 bits.
  Mantissa m;
  uint64_t d64 = 0;
  bool wide = false, point = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const int digit = DecimalValue(text[i]);
    if (digit < 0) {
      if (text[i] != '.' || point) break;
      point = true;
      continue;
    }
    if (point) ++m.after_point;
    if (m.too_big) continue;
    if (!wide) {
      if (d64 <= 1844674407370955160u) {
        d64 = d64 * 10 + static_cast<unsigned>(digit);
        continue;
      }
      wide = true;
      m.digits = d64;
    }
    if (m.digits >= kTooBig / 10) {
      m.too_big = true;
    } else {
      m.digits = m.digits * 10 + static_cast<unsigned>(digit);
    }
  }
  if (!wide) m.digits = d64;
  m.length = i;
  return m;
}

RoundedReal MantissaToReal(const Mantissa& m, int exponent) {
  RoundedReal overflow;
  overflow.overflow = true;
  if (m.too_big) return overflow;
  if (m.digits > UINT64_MAX && DecimalToReal(m.digits, 0).overflow) return overflow;
  // k worked out wide and held to a little past DecimalToReal's own
  // range, where the answer is the same, so that no count of digits after
  // the point can wrap it.
  const int64_t wide_k =
      int64_t{exponent} - static_cast<int64_t>(std::min<size_t>(m.after_point, INT32_MAX));
  const auto k = static_cast<int>(
      std::clamp<int64_t>(wide_k, -kMaxDecimalExponent - 1, kMaxDecimalExponent + 1));
  return DecimalToReal(m.digits, k);
}

}  // namespace tochki
