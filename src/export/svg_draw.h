// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The pieces the run's picture is drawn with: coordinates as text, XML
// escaping, rectangles and texts, and axes with ticks at round steps whose
// labels are typeset as a reader expects (the same number of decimals
// along an axis, a true minus sign U+2212, a common power of ten written
// out where the numbers are too large or too small for plain decimals).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tochki {

// A coordinate of the picture as printf's "%.2f" writes it, for values
// clamped to +-1e6 (0 for one that is not finite).
std::string PixelText(double v);

// XML character data and attribute values: the five markup characters as
// entities, the control characters that XML 1.0 does not allow dropped.
std::string Escaped(std::string_view text);

// A <rect> of this class with its corner at (x, y), this size, and the
// style's attributes as given.
std::string Rect(std::string_view cls, double x, double y, double width, double height,
                 std::string_view style);

// A <text> at (x, y) with `body` escaped and the attributes as given.
std::string TextElement(double x, double y, std::string_view body,
                        std::string_view attributes = {});

// The values written with one number of decimals, the last at the place of
// `resolution` (a power of ten), a U+2212 for a minus and never "-0". When
// the largest magnitude is below 10^-4 or from 10^7 up, all are written as
// mantissas times one power of ten ("2.50×10¹⁵"), the same decimals again.
std::vector<std::string> CommonDecimals(std::span<const double> values, double resolution);

// The power of ten just at or below v > 0 (1 for any other v).
double PowerOfTenBelow(double v);

// A linear map from values to pixels: pixel = p0 + (value - v0) x per.
struct PixelMap {
  double v0 = 0, p0 = 0, per = 1;
  double operator()(double v) const { return p0 + (v - v0) * per; }
};

// One axis of a panel: its range of values, where they go on the page,
// the edge it is drawn along (the bottom's y for a horizontal axis, the
// left's x for a vertical one) and the classes of its ticks and labels.
struct AxisLayout {
  double lo = 0, hi = 1;
  PixelMap map;
  bool horizontal = true;
  double edge = 0;
  std::string_view tick_class, label_class;
  bool whole_numbers = false;  // steps of at least 1
};

// The ticks of an axis, each line followed by its label: class tick_class
// lines and label_class texts, the value at the tick's x (or y).
void AppendTicks(std::string& out, const AxisLayout& axis);

}  // namespace tochki
