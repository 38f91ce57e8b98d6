// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The syntax of typed numbers: one token (no blanks or control bytes in it)
// to an integer or a Real. `ok` is false for a token that is not one number
// in range (the caller then sets InOutRes to 106 and takes 0).
#pragma once

#include <cstdint>
#include <string_view>

#include "real/real.h"

namespace tochki {

struct ParsedInt {
  bool ok = false;
  int32_t value = 0;
};
struct ParsedReal {
  bool ok = false;
  Real value;
};

// Sign, then decimal digits or "$" and hexadecimal digits.
ParsedInt ParseInt(std::string_view token);
// Sign, mantissa with optional point, optional exponent "E"/"e" in integer
// syntax (-63..63); the exact decimal value rounded to the nearest Real.
ParsedReal ParseReal(std::string_view token);

}  // namespace tochki
