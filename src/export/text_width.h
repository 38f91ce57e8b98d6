// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// How wide a text of the SVG picture is drawn: the sum of its characters'
// advances in DejaVu Sans, the first font the picture names. It is the
// widest of the fonts named (Liberation Sans and Arial set the same text
// narrower: their digits take 0.556 em, DejaVu's 0.636), and kerning only
// brings letters closer, so the picture's texts laid out by this width fit
// in whichever of them a viewer has. A character the table does not hold
// counts wider than any letter.
#pragma once

#include <string_view>

namespace tochki {

// The width of UTF-8 `text` at `font_size`, in the same units.
double TextWidth(std::string_view text, double font_size);

}  // namespace tochki
