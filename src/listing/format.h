// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// IntToText, the listing's number-to-text operation for its index and
// verdict fields (RealToText, for X and Y, is the Real's: real/fixed_text.h).
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace tochki {

// Decimal text of value, right-aligned in width (0..255) characters; a longer
// text is returned whole.
ShortString IntToText(int32_t value, int width);

}  // namespace tochki
