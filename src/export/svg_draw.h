// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The pieces the run's picture is drawn with: XML escaping, rectangles and
// texts, and axes with ticks at round steps whose labels are typeset as a
// reader expects (CommonDecimals, export/number_text.h: the same number of
// decimals along an axis, a true minus sign U+2212, a common power of ten
// written out where the numbers are too large or too small for plain
// decimals).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tochki {

// A colour 0xRRGGBB as SVG writes it: "#RRGGBB".
std::string ColourText(uint32_t rgb);

// XML character data and attribute values: the five markup characters as
// entities, the control characters that XML 1.0 does not allow dropped.
std::string Escaped(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);

// A coordinate's text (PixelChars, export/number_text.h) onto `out`.
void AppendPixel(std::string& out, double v);

// The pieces of an element onto `out` in turn: texts as they are, and
// coordinates, given as Pixel{v}, as AppendPixel writes them.
struct Pixel {
  double v;
};
inline void AppendPiece(std::string& out, std::string_view text) {
  out.append(text);
}
inline void AppendPiece(std::string& out, Pixel p) {
  AppendPixel(out, p.v);
}
template <class... Pieces>
void AppendPieces(std::string& out, const Pieces&... pieces) {
  (AppendPiece(out, pieces), ...);
}

// A <rect> of this class with its corner at (x, y), this size, and the
// style's attributes as given, onto the end of `out`.
void AppendRect(std::string& out, std::string_view cls, double x, double y, double width,
                double height, std::string_view style);

// A <text> at (x, y) with `body` escaped and the attributes as given, onto
// the end of `out`.
void AppendText(std::string& out, double x, double y, std::string_view body,
                std::string_view attributes = {});

// A linear map from values to pixels: pixel = p0 + (value - v0) x per.
struct PixelMap {
  double v0 = 0, p0 = 0, per = 1;
  double operator()(double v) const { return p0 + (v - v0) * per; }
};

// One axis of a panel: its range of values, where they go on the page,
// the edge it is drawn along (the bottom's y for a horizontal axis, the
// left's x for a vertical one), the classes of its ticks and labels, and
// the labels' font size and (for a horizontal axis) the stretch of the page
// their texts must stay within.
struct AxisLayout {
  double lo = 0, hi = 1;
  PixelMap map;
  bool horizontal = true;
  double edge = 0;
  std::string_view tick_class, label_class;
  bool whole_numbers = false;  // steps of at least 1
  double font_size = 11;
  double min_at = -1e9, max_at = 1e9;
};

// A tick: its value, where it goes on the page, and its label.
struct AxisTick {
  double value = 0, at = 0;
  std::string label;
};

// The ticks of an axis at a round step (1, 2 or 5 times a power of ten):
// about five, fewer where their labels would come closer than a blank's
// width (side by side) or a line's height (one above the other), the same
// decimals along the axis; a horizontal axis's labels that would reach out
// of min_at..max_at are left out. At least two, where the range holds two
// steps.
std::vector<AxisTick> AxisTicks(const AxisLayout& axis);

// The width of the widest label.
double WidestLabel(const std::vector<AxisTick>& ticks, double font_size);

// The ticks, each line followed by its label: class tick_class lines and
// label_class texts, the value at the tick's x (or y). A vertical axis's
// labels end kLabelGap to the left of its ticks.
inline constexpr double kTickLength = 5, kLabelGap = 3;
void AppendTicks(std::string& out, const AxisLayout& axis, const std::vector<AxisTick>& ticks);

}  // namespace tochki
