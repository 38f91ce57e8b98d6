// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A run as an SVG picture (UTF-8 text) that explains itself:
// - a title saying what it shows, and a caption with the version, the
//   inputs, the count and the seed;
// - the scatter plot: the sampling rectangle, the triangle, the circle
//   (clipped to the plot), every point 1 to max as a dot coloured by its
//   verdict (Okabe-Ito colours, which stay apart for colour-blind readers),
//   x and y axes with labelled ticks at round steps;
// - a legend: each verdict's menu line, count and share in percent; the
//   triangle, the disc and the rectangle with the inputs that make them;
//   the Monte Carlo estimate of the region's area with the two ends of its
//   95 % interval, the exact area to five significant digits (at least the
//   estimate's decimals), and the distance between them in standard errors;
// - below, the running estimate after each point with its 95 % band and
//   the exact area as a line (export/svg_running.h).
//
// The view is the whole region (export/plane_window.h: RegionWindow, the
// terminal picture's too) at the same scale on both axes, the plot's box of
// the view's shape; with a
// side of 0 it is a square about the centre sized by the radius. Every
// text is laid out by its width (export/text_width.h): a wider margin for
// wide tick labels, fewer ticks where their labels would crowd, a legend
// line broken or set smaller where it would pass the page's edge; the
// page's height follows the plot's. Every number in the file is finite,
// whatever the inputs.
//
// Elements a reader (or a test) can find by class: "title", "caption";
// "tick-x" and "tick-y" lines, each followed by its "label-x" or "label-y"
// text (the value at the tick's x or y, typeset: U+2212 for a minus, a
// common "×10ⁿ" for large or small magnitudes); "verdict-N" groups of dots;
// "legend-N" groups holding a "count" and a "share" text; "legend-triangle",
// "legend-disc", "legend-rectangle"; "estimate" (and "interval", where the
// interval takes a line of its own), "exact", "standard-errors";
// and the running panel's classes (export/svg_running.h).
#pragma once

#include <string>

#include "export/run_record.h"

namespace tochki {

// The picture of a classified run: no I/O, the same text for the same run.
std::string SvgText(const RunRecord& run);

}  // namespace tochki
