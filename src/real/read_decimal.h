// SPDX-License-Identifier: MIT
// Reading a decimal number exactly: the mantissa's digits gathered into one
// integer D, then D x 10^k rounded once to the nearest Real (ties to even).
// Which texts are numbers at all (a sign, the exponent's syntax and ranges,
// nothing after) is the number syntax's business (console/number_syntax);
// this is the conversion it hands the digits to.
#pragma once

#include <cstddef>
#include <string_view>

#include "real/decimal.h"
#include "real/real.h"

namespace tochki {

struct Mantissa {
  u128 digits = 0;         // D: the digits before and after the point as one integer
  size_t after_point = 0;  // how many of them follow the point
  size_t length = 0;       // the bytes read: the digits and the point
  bool too_big = false;    // D is 2^127 or more (then `digits` is not D)
};

// Reads decimal digits with at most one point among them from the start of
// `text`, up to the first other byte (or a second point).
Mantissa ReadMantissa(std::string_view text);

// D x 10^(exponent - after_point) rounded once to the nearest Real, its
// magnitude (the caller applies a sign). Overflow when the value lies above
// the largest Real, and also when D alone does, whatever the exponent: a
// reader that gathers the digits in Real arithmetic one at a time would
// overflow there.
RoundedReal MantissaToReal(const Mantissa& m, int exponent);

}  // namespace tochki
