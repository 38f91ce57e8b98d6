// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Reading a decimal number exactly: the mantissa's digits gathered into one
// integer D, then D x 10^k rounded once to the nearest Real (ties to even).
// Which texts are numbers at all (a sign, the exponent's syntax and ranges,
// nothing after) is the number syntax's business (console/number_syntax);
// this is the conversion it hands the digits to. Inline: one pass over the
// digits that the syntax's caller compiles into its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/digits.h"
#include "real/decimal.h"
#include "real/real.h"

namespace tochki {

struct Mantissa {
  // D only grows, so once it reaches this it cannot be a Real's digits.
  static constexpr u128 kTooBig = u128{1} << 127;

  u128 digits = 0;         // D: the digits before and after the point as one integer
  size_t after_point = 0;  // how many of them follow the point
  size_t length = 0;       // the bytes read: the digits and the point
  bool too_big = false;    // D is 2^127 or more (then `digits` is not D)
};

// Reads decimal digits with at most one point among them from the start of
// `text`, up to the first other byte (or a second point).
inline Mantissa ReadMantissa(std::string_view text) {
  // Digits go into a 64-bit accumulator while they surely fit, then into
  // 128 bits. (Locals, not the result's fields: the text's bytes may alias
  // those, which would keep them in memory through the loop.)
  uint64_t d64 = 0;
  u128 d = 0;
  bool wide = false, point = false, too_big = false;
  size_t after_point = 0, i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = DecimalValue(c);
    if (digit >= 0) {
      if (!wide) {
        if (d64 <= 1844674407370955160u) {
          d64 = d64 * 10 + static_cast<unsigned>(digit);
        } else {
          wide = true;
          d = static_cast<u128>(d64) * 10 + static_cast<unsigned>(digit);
        }
      } else if (d >= Mantissa::kTooBig / 10) {
        too_big = true;  // stays: D only grows
      } else {
        d = d * 10 + static_cast<unsigned>(digit);
      }
      if (point) ++after_point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  Mantissa m;
  m.digits = wide ? d : d64;
  m.after_point = after_point;
  m.length = i;
  m.too_big = too_big;
  return m;
}

// D x 10^(exponent - after_point) rounded once to the nearest Real, its
// magnitude (the caller applies a sign). Overflow when the value lies above
// the largest Real, and also when D alone does, whatever the exponent: a
// reader that gathers the digits in Real arithmetic one at a time would
// overflow there.
inline RoundedReal MantissaToReal(const Mantissa& m, int exponent) {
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
