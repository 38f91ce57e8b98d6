// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The areas that the picture of a run compares, in double precision: the
// exact area of the region "triangle minus open disc", the sampling
// rectangle's area, and the area a triangle shares with a disc, by the
// standard polygon-circle intersection.
#pragma once

#include <array>

#include "run/region_shape.h"

namespace tochki {

// The area that the triangle with these corners (in either order) shares
// with the disc of this radius about the centre; 0 for a radius of 0 or
// below. The sum, over the edges, of the signed area that the disc shares
// with the triangle from its centre to the edge.
double TriangleDiscArea(const std::array<PlanePoint, 3>& corners, PlanePoint centre, double radius);

// The region's triangle less its intersection with the disc. 0 without a
// triangle (a side of 0 or below); the whole triangle without a disc.
double RegionArea(const RegionShape& shape);

// A part of the plane: its centre and its size.
struct PlaneWindow {
  double cx = 0, cy = 0, width = 2, height = 2;
};

// The sampling rectangle with a margin of a tenth on every side. A side of
// 0 leaves one point, so the window is then a square about it, two and a
// half radii wide, or 2 units without a disc. Either way it is at least a
// billionth of the centre's magnitude wide: a Real has about 12 digits, so
// the points of a tiny triangle far from the origin fall on a grid that
// this still shows. Finite inputs give a finite window.
PlaneWindow SamplingWindow(const RegionShape& shape);

}  // namespace tochki
