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

}  // namespace tochki
