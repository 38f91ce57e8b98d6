// The areas that the picture of a run compares: the exact area of the
// region "triangle minus open disc" and the sampling rectangle's area, in
// double precision, from the side a and the radius Rc.
#pragma once

namespace tochki {

// The closed equilateral triangle of side a on its base, less its
// intersection with the disc of radius rc about the base's midpoint. 0 for
// a side of 0 or below; the whole triangle for a radius of 0 or below.
double RegionArea(double a, double rc);

// The area of the triangle's intersection with that disc, by the standard
// polygon-circle intersection: the sum, over the edges, of the signed area
// that the disc shares with the triangle from its centre to the edge.
double TriangleDiscArea(double a, double rc);

// 1.5 |a| by |a| sqrt(3) / 2: the rectangle the points are drawn from.
double SamplingRectangleArea(double a);

}  // namespace tochki
