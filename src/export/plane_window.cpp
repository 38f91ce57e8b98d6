// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plane_window.h"

#include <algorithm>
#include <cmath>

namespace tochki {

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

}  // namespace tochki
