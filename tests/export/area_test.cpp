// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The exact areas of the picture: cases worked out by hand, and the
// triangle-disc intersection against a fine numerical integration over
// random discs.
#include "export/area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tochki::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt3 = std::numbers::sqrt3;
constexpr double kTriangle = kSqrt3 / 4;  // side 1
constexpr double kApex = kSqrt3 / 2;

// The triangle of side 1 on its base, centred on x = 0: the region's
// triangle for Xc = Yc = 0 and a = 1.
constexpr std::array<PlanePoint, 3> kUnit = {{{-0.5, 0}, {0.5, 0}, {0, kApex}}};

struct DiscCase {
  const char* name;
  PlanePoint centre;
  double radius;
  double shared;  // worked out by hand
};

TEST(TriangleDiscAreaTest, CasesWorkedOutByHand) {
  const double inradius = kSqrt3 / 6;
  const PlanePoint centroid{0, inradius};
  const double h = 0.3;  // the height of the chord in the near half-plane case
  const double big = 1e6;
  const DiscCase cases[] = {
      {"disc inside the triangle", centroid, 0.2, kPi * 0.04},
      {"disc touching all three sides", centroid, inradius, kPi * inradius * inradius},
      {"disc covering the triangle", centroid, 1, kTriangle},
      {"disc on a corner, small", {0.5, 0}, 0.1, kPi * 0.01 / 6},
      {"disc on the apex, small", {0, kApex}, 0.2, kPi * 0.04 / 6},
      {"half disc on the base", {0, 0}, 0.25, kPi * 0.0625 / 2},
      // The disc through both base corners crosses each side at its
      // midpoint: two triangles (centre, corner, midpoint) and a sector of
      // 60 degrees between the midpoints.
      {"disc through the base corners", {0, 0}, 0.5, kSqrt3 / 8 + kPi / 24},
      {"disc beside the triangle", {2, 0}, 1, 0},
      {"disc touching a corner from outside", {1.5, 0}, 1, 0},
      {"radius 0", centroid, 0, 0},
      {"negative radius", centroid, -1, 0},
      // A huge disc whose edge runs almost straight along y = h: what lies
      // below that line (the top triangle's height is apex - h); the arc
      // sags by at most 0.5^2 / 2e6 below it.
      {"almost a half-plane", {0, -big}, big + h, kTriangle - (kApex - h) * (kApex - h) / kSqrt3},
  };
  for (const DiscCase& c : cases) {
    EXPECT_NEAR(TriangleDiscArea(kUnit, c.centre, c.radius), c.shared, 1e-7) << c.name;
  }
  // The corners' order does not matter.
  const std::array<PlanePoint, 3> clockwise = {kUnit[2], kUnit[1], kUnit[0]};
  EXPECT_NEAR(TriangleDiscArea(clockwise, {0, 0}, 0.5), kSqrt3 / 8 + kPi / 24, 1e-12);
}

TEST(RegionAreaTest, CasesWorkedOutByHand) {
  struct Case {
    const char* name;
    double a, rc, area;
  };
  const Case cases[] = {
      {"radius 0: the whole triangle", 2, 0, kSqrt3},
      {"negative radius: the whole triangle", 1, -3, kTriangle},
      {"side 0", 0, 1, 0},
      {"side 0, radius 0", 0, 0, 0},
      {"negative side", -1, 0.25, 0},
      {"half disc removed", 1, 0.25, kTriangle - kPi / 32},
      {"the disc through the base corners", 2, 1, 4 * (kSqrt3 / 8 - kPi / 24)},
      {"the disc reaching the apex", 1, kApex, 0},
      {"a disc beyond the apex", 1, 5, 0},
      // Near the ends of the Real's range: no square overflows or vanishes.
      {"side near the largest Real", 1.7e38, 0.25 * 1.7e38,
       1.7e38 * 1.7e38 * (kTriangle - kPi / 32)},
      {"side near the smallest Real", 3e-39, 0.75e-39, 9e-78 * (kTriangle - kPi / 32)},
      {"tiny disc on a huge side", 1.7e38, 3e-39, 1.7e38 * 1.7e38 * kTriangle},
      {"huge disc on a tiny side", 3e-39, 1.7e38, 0},
  };
  for (const Case& c : cases) {
    const double area = RegionArea(ShapeOf(0, 0, c.rc, c.a));
    EXPECT_TRUE(std::isfinite(area)) << c.name;
    EXPECT_NEAR(area, c.area, 1e-12 * std::max(1.0, c.area)) << c.name;
  }
  EXPECT_DOUBLE_EQ(ShapeOf(0, 0, 0, -2).rectangle.Area(), 1.5 * 2 * kSqrt3);
}

// The area the unit triangle shares with the disc, by the midpoint rule
// over thin horizontal strips: each strip's overlap of the triangle's chord
// with the disc's.
double IntegratedShare(PlanePoint c, double r) {
  constexpr int kStrips = 200000;
  const double dy = kApex / kStrips;
  double sum = 0;
  for (int k = 0; k < kStrips; ++k) {
    const double y = (k + 0.5) * dy;
    const double half = (kApex - y) / kSqrt3;
    const double gap = r * r - (y - c.y) * (y - c.y);
    if (gap <= 0) continue;
    const double s = std::sqrt(gap);
    sum += std::max(0.0, std::min(half, c.x + s) - std::max(-half, c.x - s));
  }
  return sum * dy;
}

TEST(TriangleDiscAreaTest, AgreesWithNumericalIntegrationOverRandomDiscs) {
  std::mt19937_64 gen(20261223);
  std::uniform_real_distribution<double> coord(-1, 1.5), radius(0, 1.2);
  for (int n = 0; n < 150; ++n) {
    const PlanePoint c{coord(gen) * 0.8, coord(gen)};
    const double r = radius(gen);
    EXPECT_NEAR(TriangleDiscArea(kUnit, c, r), IntegratedShare(c, r), 2e-7)
        << "centre (" << c.x << ", " << c.y << "), radius " << r;
  }
  // The region's own disc, about the base's midpoint, at every radius.
  for (double r = 0; r <= 1; r += 1.0 / 64) {
    EXPECT_NEAR(RegionArea(ShapeOf(0, 0, r, 1)), kTriangle - IntegratedShare({0, 0}, r), 2e-7)
        << "radius " << r;
  }
}

}  // namespace
}  // namespace tochki::test
