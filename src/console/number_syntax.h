// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The syntax of typed numbers: one token (no blanks or control bytes in it)
// to an integer or a Real, or the reason it is not one number in range (the
// caller then sets InOutRes to 106 and takes 0; a batch run names the
// reason).
#pragma once

#include <cstdint>
#include <string_view>

#include "real/real.h"

namespace tochki {

// Why a token was refused; kNone when it was read.
enum class NumberFault : uint8_t {
  kNone,
  kNotANumber,          // not in the syntax
  kNotAWholeNumber,     // a whole number asked for, a real's form given
  kOutOfRange,          // a Real above the largest; an integer beyond 32 bits or its sign
  kExponentOutOfRange,  // the exponent beyond -63..63, or beyond what the digits leave of it
  kTooLong,             // more digits than are read: the digits beyond the largest Real
                        // with a negative scale, or more than 74 places after the point
                        // (the console also gives it for a word longer than its token)
};

struct ParsedInt {
  int32_t value = 0;
  NumberFault fault = NumberFault::kNotANumber;
  bool Ok() const { return fault == NumberFault::kNone; }
};
struct ParsedReal {
  Real value;
  NumberFault fault = NumberFault::kNotANumber;
  bool Ok() const { return fault == NumberFault::kNone; }
};

// Sign, then decimal digits or "$" and hexadecimal digits. A token in the
// real syntax (or one only out of its range) is kNotAWholeNumber.
ParsedInt ParseInt(std::string_view token);
// Sign, mantissa with optional point, optional exponent "E"/"e" in integer
// syntax (-63..63); the exact decimal value rounded to the nearest Real.
ParsedReal ParseReal(std::string_view token);

}  // namespace tochki
