// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// RealToText: a Real in fixed notation, the listing's number-to-text
// operation for its X and Y fields.
#pragma once

#include "base/short_string.h"
#include "real/real.h"

namespace tochki {

// Fixed notation with `decimals` (0..11, more acts as 11) digits after the
// point, at most 11 significant digits, rounded half up on the exact binary
// value, right-aligned in width characters; never exponent notation.
ShortString RealToText(Real value, int width, int decimals);

}  // namespace tochki
