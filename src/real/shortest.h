// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The shortest decimal text of a Real that reads back as the same Real.
//
// The digits are the fewest that the program's exact decimal reader (the
// decimal value rounded once to the nearest Real, ties to even) turns back
// into exactly this Real; among several such of that length, the one
// nearest to the Real's binary value. The text is in a form that strtod,
// spreadsheets and the program's own number syntax all read: an optional
// "-", then fixed notation ("0.25", "-1250", "0.000125") when the leading
// digit stands between the 10^-5 and the 10^14 place, else one digit, the
// rest after a point and an exponent ("1.701411834603e38",
// "2.938735877056e-39"). 0 is "0".
#pragma once

#include <string>

#include "real/real.h"

namespace tochki {

std::string ShortestText(Real x);

// The same text into buf, which must hold kShortestMax bytes; returns its
// length (no terminating NUL). The bytes after the text, within the
// kShortestMax, may be written over.
inline constexpr int kShortestMax = 32;
int ShortestChars(Real x, char* buf);

// ShortestChars with `fast` false works out every length by the general
// path (the decimal rounded at a place, checked by the reader) and never
// the quarter-unit shortcut; both give the same text, which the fuzz target
// and the tests compare.
int ShortestCharsOnPath(Real x, char* buf, bool fast);

}  // namespace tochki
