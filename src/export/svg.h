// SPDX-License-Identifier: MIT
// A run as an SVG picture (UTF-8 text): the sampling rectangle, the
// triangle, the circle (clipped to the plot), every point 1 to max as a dot
// coloured by its verdict (Okabe-Ito colours, which stay apart for
// colour-blind readers), x and y axes with labelled ticks at round steps, a
// legend with each verdict's menu line and count, the Monte Carlo estimate
// of the region's area beside the exact area, and a caption with the
// inputs, the count and the seed.
//
// The view is the sampling rectangle with a margin, at the same scale on
// both axes; with a side of 0 it is a square about the centre sized by the
// radius. Every number in the file is finite, whatever the inputs.
//
// Elements a reader (or a test) can find by class: "tick-x" and "tick-y"
// lines, each followed by its "label-x" or "label-y" text (the value at the
// tick's x or y), "verdict-N" groups of dots, "legend-N" groups holding a
// "count" text, "estimate", "exact", "caption".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "export/run_record.h"

namespace tochki {

// Okabe-Ito vermillion, bluish green and blue, for verdicts 0, 1 and 2.
inline constexpr std::array<std::string_view, 3> kVerdictColours = {"#D55E00", "#009E73",
                                                                    "#0072B2"};

// The picture of a classified run: no I/O, the same text for the same run.
std::string SvgText(const RunRecord& run);

// A coordinate of the picture as printf's "%.2f" writes it, for values
// clamped to +-1e6 (0 for one that is not finite).
std::string PixelText(double v);

}  // namespace tochki
