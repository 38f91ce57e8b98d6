// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The shapes the outputs draw and measure (run/region_shape.h) against the
// classification itself: every point it draws lies in the sampling
// rectangle and spreads over the whole of it, and each verdict says where
// the point lies against the described triangle and disc, within the
// rounding of the Reals.
#include "run/region_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "region/classify.h"
#include "support/run_inputs.h"

namespace tochki::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Cross(PlanePoint o, PlanePoint p, PlanePoint q) {
  return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// The least distance from p into the triangle past one of its sides:
// positive inside, negative outside (the corners run anticlockwise).
double DepthInTriangle(const std::array<PlanePoint, 3>& t, PlanePoint p) {
  double depth = kInfinity;
  for (size_t k = 0; k < 3; ++k) {
    const PlanePoint from = t[k], to = t[(k + 1) % 3];
    depth = std::min(depth, Cross(from, to, p) / std::hypot(to.x - from.x, to.y - from.y));
  }
  return depth;
}

TEST(RegionShape, TheClassificationsPointsFillTheRectangleAndTheirVerdictsFitTheShapes) {
  struct Case {
    const char* name;
    Inputs in;
  };
  const Case cases[] = {
      {"the usual run", {0, 0, 0.25, 1}},
      {"moved", {5, -10, 0.25, 1}},
      {"negative side", {0, 0, 0.25, -1}},
      {"negative side, moved", {-3, 2, 0.4, -0.5}},
      {"no disc", {1, 1, -1, 2}},
      {"a disc past the apex", {0, 0, 1, 1}},
      {"a large triangle far out", {1e6, 2e6, 3e5, 1e6}},
      {"side 0", {1, 2, 0.5, 0}},
  };
  constexpr uint16_t kCount = 1000;
  for (const Case& c : cases) {
    RunState s = MakeState(c.in, kCount);
    Classify(s, 20270103);
    const RegionShape shape = ShapeOf(s);
    const SamplingRectangle& r = shape.rectangle;
    EXPECT_EQ(shape.triangle.has_value(), c.in.a > 0) << c.name;
    // A few units of a Real's 40 bits at the inputs' magnitude.
    const double slack =
        1e-11 * (std::fabs(c.in.Xc) + std::fabs(c.in.Yc) + std::fabs(c.in.a) + std::fabs(c.in.Rc));
    double low_x = kInfinity, high_x = -kInfinity, low_y = kInfinity, high_y = -kInfinity;
    for (uint16_t k = 1; k <= kCount; ++k) {
      const Dot& d = s.Tochka[k];
      const PlanePoint p{d.X.ToDouble(), d.Y.ToDouble()};
      const std::string where = std::string(c.name) + ", point " + std::to_string(k);
      low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x);
      low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
      const double beyond_disc = std::hypot(p.x - shape.centre.x, p.y - shape.centre.y) -
                                 (shape.HasDisc() ? shape.radius : -kInfinity);
      if (!shape.triangle) {
        // No region but, for a side of 0, the centre itself.
        EXPECT_EQ(d.Flag, c.in.a == 0 && !shape.HasDisc() ? 2 : 0) << where;
        continue;
      }
      const double depth = DepthInTriangle(*shape.triangle, p);
      switch (d.Flag) {
        case 0:
          EXPECT_TRUE(depth < slack || beyond_disc < slack) << where;
          break;
        case 1:
          EXPECT_GT(depth, -slack) << where;
          EXPECT_GT(beyond_disc, -slack) << where;
          break;
        default:
          EXPECT_EQ(d.Flag, 2) << where;
          EXPECT_TRUE(std::fabs(depth) <= slack || std::fabs(beyond_disc) <= slack) << where;
      }
    }
    EXPECT_GE(low_x, r.Left() - slack) << c.name;
    EXPECT_LE(high_x, r.Right() + slack) << c.name;
    EXPECT_GE(low_y, r.Bottom() - slack) << c.name;
    EXPECT_LE(high_y, r.Top() + slack) << c.name;
    // The whole of it: 1000 uniform points come within 2 % of each edge.
    EXPECT_LE(low_x - r.Left(), 0.02 * r.Width() + slack) << c.name;
    EXPECT_LE(r.Right() - high_x, 0.02 * r.Width() + slack) << c.name;
    EXPECT_LE(low_y - r.Bottom(), 0.02 * r.height + slack) << c.name;
    EXPECT_LE(r.Top() - high_y, 0.02 * r.height + slack) << c.name;
  }
}

}  // namespace
}  // namespace tochki::test
