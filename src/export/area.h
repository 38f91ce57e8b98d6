// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The areas that the pictures of a run compare, in double precision: the
// exact area of the region "triangle minus open disc" (the sampling
// rectangle's is its own Area(), run/region_shape.h), and the area a
// triangle shares with a disc, by the standard polygon-circle
// intersection.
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

}  // namespace tochki
