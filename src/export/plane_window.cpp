// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plane_window.h"

#include <algorithm>
#include <cmath>

namespace tochki {
namespace {

// The sampling rectangle with a margin of a tenth on every side, or the
// square about the point a side of 0 leaves; at least a billionth of the
// centre's magnitude wide (plane_window.h).
PlaneWindow SamplingWindow(const RegionShape& shape) {
  const SamplingRectangle& r = shape.rectangle;
  PlaneWindow w;
  w.cx = r.centre_x;
  w.cy = r.MiddleY();
  w.width = r.Width() * 1.2;
  w.height = r.height * 1.2;
  if (r.half_width == 0) w.width = w.height = shape.HasDisc() ? 2.5 * shape.radius : 2;
  const double floor = std::max(std::fabs(shape.centre.x), std::fabs(shape.centre.y)) * 1e-9;
  w.width = std::max(w.width, floor);
  w.height = std::max(w.height, floor);
  return w;
}

}  // namespace

PlaneWindow RegionWindow(const RegionShape& shape) {
  const PlaneWindow sampling = SamplingWindow(shape);
  if (!shape.HasDisc()) return sampling;
  // The rectangle (which holds the triangle) and the circle's square: a
  // side of 0 leaves the rectangle a point, the centre, inside the circle.
  const SamplingRectangle& r = shape.rectangle;
  const double rc = shape.radius;
  const double left = std::min(r.Left(), shape.centre.x - rc);
  const double right = std::max(r.Right(), shape.centre.x + rc);
  const double bottom = std::min(r.Bottom(), shape.centre.y - rc);
  const double top = std::max(r.Top(), shape.centre.y + rc);
  PlaneWindow w;
  // Halves first: no sum past the double range for ends near it.
  w.cx = left / 2 + right / 2;
  w.cy = bottom / 2 + top / 2;
  w.width = std::max((right / 2 - left / 2) * 2.4, sampling.width);
  w.height = std::max((top / 2 - bottom / 2) * 2.4, sampling.height);
  return w;
}

}  // namespace tochki
