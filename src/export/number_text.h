// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The numbers of the pictures as text: a coordinate with two decimals, a
// value with a fixed number of decimals or of significant digits, a set of
// values with one number of decimals between them, and the typeset minus
// sign (U+2212) that a reader expects in place of the hyphen-minus.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tochki {

inline constexpr std::string_view kTrueMinus = "\u2212";

// The text with each hyphen-minus '-' written as U+2212.
std::string WithTrueMinus(std::string_view text);

// A coordinate of the picture as printf's "%.2f" writes it, for values
// clamped to +-1e6 (0 for one that is not finite).
std::string PixelText(double v);
// The same text into `at`, which holds kPixelMax bytes; its length. For
// the pictures' thousands of coordinates, with no string of their own.
inline constexpr int kPixelMax = 12;
int PixelChars(double v, char* at);

// v (0 for one that is not finite) as printf's "%.*f" writes it with
// `decimals` decimals (none for fewer than 0), a U+2212 for a minus, and no
// minus for a value that rounds to zero.
std::string FixedText(double v, int decimals);

// Whether `SignificantText` keeps the zeros after the last nonzero digit.
enum class TrailingZeros : bool { kDropped, kKept };

// v (0 for one that is not finite) as printf's "%.*g" writes it with
// `digits` significant digits ("%#.*g" when zeros are kept, without the
// decimal point that would end it), a U+2212 for a leading minus; an
// exponent's sign stays as printf writes it ("1.5e-07").
std::string SignificantText(double v, int digits, TrailingZeros zeros);

// The values written with one number of decimals, the last at the place of
// `resolution` (a power of ten), a U+2212 for a minus and never "-0". When
// the largest magnitude is below 10^-4 or from 10^7 up, all are written as
// mantissas times one power of ten ("2.50×10¹⁵"), the same decimals again.
std::vector<std::string> CommonDecimals(std::span<const double> values, double resolution);

// The power of ten just at or below v > 0 (1 for any other v).
double PowerOfTenBelow(double v);

}  // namespace tochki
