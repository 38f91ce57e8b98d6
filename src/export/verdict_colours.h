// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The colours of the three verdicts in both pictures: Okabe-Ito
// vermillion, bluish green and blue for verdicts 0, 1 and 2, which stay
// apart for colour-blind readers. As 0xRRGGBB numbers: the SVG picture
// writes them as "#RRGGBB", the terminal's picture takes the nearest
// entries of the 256-colour palette, or on a terminal of 8 colours the
// nearest of its basic ones (kBasicColours).
#pragma once

#include <array>
#include <cstdint>

namespace tochki {

inline constexpr std::array<uint32_t, 3> kVerdictColours = {0xD55E00, 0x009E73, 0x0072B2};

// The terminal picture's lines (the triangle's sides, the circle, the
// sampling rectangle): a neutral mid grey, apart from the three verdicts'
// colours and from a terminal's own colour, light or dark.
inline constexpr uint32_t kLineColour = 0x808080;

// The 8 basic colours of a terminal (SGR 30 to 37: black, red, green,
// yellow, blue, magenta, cyan, white) as xterm shows them; each terminal
// sets its own, these are what "nearest" is measured against.
inline constexpr std::array<uint32_t, 8> kBasicColours = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00,
                                                          0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5};

}  // namespace tochki
