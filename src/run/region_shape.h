// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The region of a run and the rectangle its points are drawn from, in
// double precision, as the classification defines them: the closed
// equilateral triangle of side a on the base line y = Yc, centred on
// x = Xc, apex above the base; the open disc of radius Rc about (Xc, Yc);
// and the sampling rectangle, 0.75 |a| either side of Xc and the
// triangle's height |a| sqrt(3) / 2 from the base line, above it (below it
// for a negative side). The record, the pictures and the area estimate
// read these, so every output draws and measures the same shapes.
#pragma once

#include <array>
#include <optional>

#include "run/run_state.h"

namespace tochki {

struct PlanePoint {
  double x = 0, y = 0;
};

// The rectangle the points are drawn from: x from Left() (included for a
// positive side, excluded for a negative one) to Right(), y from the base
// line the triangle's height up, or down for a negative side (the base
// line always included). A side of 0 leaves the one point (Xc, Yc).
struct SamplingRectangle {
  double centre_x = 0;    // Xc
  double base_y = 0;      // Yc: the edge on the triangle's base line
  double half_width = 0;  // 0.75 |a|
  double height = 0;      // |a| sqrt(3) / 2
  bool below = false;     // a < 0: the rectangle lies below the base line

  double Left() const { return centre_x - half_width; }
  double Right() const { return centre_x + half_width; }
  double Bottom() const { return below ? base_y - height : base_y; }
  double Top() const { return below ? base_y : base_y + height; }
  double MiddleY() const { return below ? base_y - height / 2 : base_y + height / 2; }
  double Width() const { return 2 * half_width; }  // 1.5 |a|
  double Area() const { return Width() * height; }
};

struct RegionShape {
  double side = 0;  // a
  // The triangle's corners: the left and the right end of the base, then
  // the apex. A positive side only: a side of 0 leaves the point (Xc, Yc)
  // and a negative one no point at all.
  std::optional<std::array<PlanePoint, 3>> triangle;
  PlanePoint centre;  // (Xc, Yc): the disc's centre, the base's midpoint
  double radius = 0;  // Rc; a radius of 0 or below removes nothing
  SamplingRectangle rectangle;

  bool HasDisc() const { return radius > 0; }
};

// The shapes of the inputs Xc, Yc, Rc and a.
RegionShape ShapeOf(double xc, double yc, double rc, double a);

// The shapes of the run's inputs.
RegionShape ShapeOf(const RunState& s);

}  // namespace tochki
