// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The window of a picture: the part of the plane it shows, as its centre
// and its size. Both pictures start from the region's window below, the
// SVG's at its page's scale, the terminal's in its braille cells.
#pragma once

#include "run/region_shape.h"

namespace tochki {

struct PlaneWindow {
  double cx = 0, cy = 0, width = 2, height = 2;

  double Left() const { return cx - width / 2; }
  double Right() const { return cx + width / 2; }
  double Bottom() const { return cy - height / 2; }
  double Top() const { return cy + height / 2; }
};

// The window that shows the whole region as it is drawn: the sampling
// rectangle, the triangle and the whole circle (a disc larger than the
// triangle, or one about a side of 0, included), with a margin of a tenth
// of their extent on every side. It is never smaller than the sampling
// window, the rectangle with a margin of a tenth on every side (without a
// disc it is that window): a side of 0 leaves one point, so that window is
// then a square about it, two and a half radii wide, or 2 units without a
// disc. Either way it is at least a billionth of the centre's magnitude
// wide: a Real has about 12 digits, so the points of a tiny triangle far
// from the origin fall on a grid that this still shows. Finite inputs give
// a finite window.
PlaneWindow RegionWindow(const RegionShape& shape);

}  // namespace tochki
