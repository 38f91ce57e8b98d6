// SPDX-License-Identifier: MIT
// The number-to-text operations of the listing.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "real/real.h"

namespace tochki {

// Decimal text of value, right-aligned in width (0..255) characters; a longer
// text is returned whole.
ShortString IntToText(int32_t value, int width);

// Fixed notation with `decimals` (0..11, more acts as 11) digits after the
// point, at most 11 significant digits, rounded half up on the exact binary
// value, right-aligned in width characters; never exponent notation.
ShortString RealToText(Real value, int width, int decimals);

}  // namespace tochki
