// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The areas that the picture of a run compares, in double precision: the
// exact area of the region "triangle minus open disc", the sampling
// rectangle's area, and the area a triangle shares with a disc, by the
// standard polygon-circle intersection.
#pragma once

#include <array>

namespace tochki {

struct PlanePoint {
  double x = 0, y = 0;
};

// The area that the triangle with these corners (in either order) shares
// with the disc of this radius about the centre; 0 for a radius of 0 or
// below. The sum, over the edges, of the signed area that the disc shares
// with the triangle from its centre to the edge.
double TriangleDiscArea(const std::array<PlanePoint, 3>& corners, PlanePoint centre, double radius);

// The closed equilateral triangle of side a on its base, less its
// intersection with the disc of radius rc about the base's midpoint. 0 for
// a side of 0 or below; the whole triangle for a radius of 0 or below.
double RegionArea(double a, double rc);

// 1.5 |a| by |a| sqrt(3) / 2: the rectangle the points are drawn from.
double SamplingRectangleArea(double a);

// A part of the plane: its centre and its size.
struct PlaneWindow {
  double cx = 0, cy = 0, width = 2, height = 2;
};

// The sampling rectangle of the triangle of side a on its base about
// (xc, yc) (mirrored below the base for a negative side) with a margin of a
// tenth on every side. A side of 0 leaves one point, so the window is then
// a square about it, two and a half radii wide, or 2 units without a
// radius. Either way it is at least a billionth of the centre's magnitude
// wide: a Real has about 12 digits, so the points of a tiny triangle far
// from the origin fall on a grid that this still shows. Finite inputs give
// a finite window.
PlaneWindow SamplingWindow(double xc, double yc, double a, double rc);

}  // namespace tochki
