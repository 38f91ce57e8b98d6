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

// The longest text RealToText makes before its blanks: a sign, 39 integer
// digits, the point and 11 decimals.
inline constexpr int kRealTextMax = 52;

// The same text without the blanks in front, written backwards so that it
// ends just before `end` (kRealTextMax bytes of room); returns where it
// starts. The listing lays out its row with it, field after field.
char* PutRealText(Real value, int decimals, char* end);

// PutRealText with `fast` false takes the general path alone (the exact
// comparison with 10^(11 - decimals) and RoundAtPlace) and never the
// shortcut for the usual magnitudes; both give the same text, which the
// tests compare.
char* PutRealTextOnPath(Real value, int decimals, char* end, bool fast);

}  // namespace tochki
