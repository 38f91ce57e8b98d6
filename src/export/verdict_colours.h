// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The colours of the three verdicts in both pictures: Okabe-Ito
// vermillion, bluish green and blue for verdicts 0, 1 and 2, which stay
// apart for colour-blind readers. As 0xRRGGBB numbers: the SVG picture
// writes them as "#RRGGBB", the terminal's picture takes the nearest
// entries of the 256-colour palette.
#pragma once

#include <array>
#include <cstdint>

namespace tochki {

inline constexpr std::array<uint32_t, 3> kVerdictColours = {0xD55E00, 0x009E73, 0x0072B2};

// The terminal picture's lines (the triangle's sides, the circle, the
// sampling rectangle): a neutral mid grey, apart from the three verdicts'
// colours and from a terminal's own colour, light or dark.
inline constexpr uint32_t kLineColour = 0x808080;

}  // namespace tochki
