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

// The same text without the blanks in front ("-" for a negative value, then
// the digits), written backwards so that it ends just before `end` (11 bytes
// of room); returns where it starts.
char* PutIntText(int32_t value, char* end);

}  // namespace tochki
