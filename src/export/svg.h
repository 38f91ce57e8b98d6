// A run as an SVG picture: the sampling rectangle, the triangle, the circle
// (clipped to the plot), every point 1 to max as a dot coloured by its
// verdict (Okabe-Ito colours, which stay apart for colour-blind readers),
// x and y axes with labelled ticks, a legend with each verdict's text and
// count, the Monte Carlo estimate of the region's area beside the exact
// area, and a caption with the inputs, the count and the seed.
//
// The view is the sampling rectangle with a margin, at the same scale on
// both axes; with a side of 0 it is a square about the centre sized by the
// radius. Every number in the file is finite, whatever the inputs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "export/run_record.h"

namespace tochki {

// The legend's text for the verdicts 0, 1 and 2 (UTF-8).
using VerdictLabels = std::array<std::string_view, 3>;

// Okabe-Ito vermillion, bluish green and blue, for verdicts 0, 1 and 2.
inline constexpr std::array<std::string_view, 3> kVerdictColours = {"#D55E00", "#009E73",
                                                                    "#0072B2"};

std::string SvgText(const RunRecord& run, const VerdictLabels& labels);

}  // namespace tochki
