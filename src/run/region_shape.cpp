// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "run/region_shape.h"

#include <cmath>
#include <numbers>

namespace tochki {

RegionShape ShapeOf(double xc, double yc, double rc, double a) {
  using std::numbers::sqrt3;
  const double side = std::fabs(a);
  RegionShape shape;
  shape.side = a;
  shape.centre = {xc, yc};
  shape.radius = rc;
  // a < 0, not the sign bit: a side of -0 is not mirrored.
  shape.rectangle = {.centre_x = xc,
                     .base_y = yc,
                     .half_width = 0.75 * side,
                     .height = side * sqrt3 / 2,
                     .below = a < 0};
  if (a > 0) {
    shape.triangle = {{{xc - a / 2, yc}, {xc + a / 2, yc}, {xc, yc + shape.rectangle.height}}};
  }
  return shape;
}

RegionShape ShapeOf(const RunState& s) {
  return ShapeOf(s.Xc.ToDouble(), s.Yc.ToDouble(), s.Rc.ToDouble(), s.a.ToDouble());
}

}  // namespace tochki
