// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/area.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tochki {
namespace {

using std::numbers::sqrt3;

using Vec = PlanePoint;

Vec operator-(Vec p, Vec q) {
  return {p.x - q.x, p.y - q.y};
}
Vec operator+(Vec p, Vec q) {
  return {p.x + q.x, p.y + q.y};
}
Vec operator*(double t, Vec p) {
  return {t * p.x, t * p.y};
}
double Dot(Vec p, Vec q) {
  return p.x * q.x + p.y * q.y;
}
double Cross(Vec p, Vec q) {
  return p.x * q.y - p.y * q.x;
}

// The signed area of the sector of radius r about the origin from the
// direction of p to that of q (the shorter way round).
double Sector(Vec p, Vec q, double r) {
  return 0.5 * r * r * std::atan2(Cross(p, q), Dot(p, q));
}

// The signed area that the disc of radius r about the origin shares with
// the triangle (origin, p, q): positive when p to q turns anticlockwise.
double SharedWithEdge(Vec p, Vec q, double r) {
  const double rr = r * r;
  const bool p_in = Dot(p, p) <= rr;
  const bool q_in = Dot(q, q) <= rr;
  if (p_in && q_in) return 0.5 * Cross(p, q);
  // Where the line p + t (q - p) meets the circle:
  // t^2 |d|^2 + 2 t (p.d) + |p|^2 - r^2 = 0.
  const Vec d = q - p;
  const double dd = Dot(d, d), pd = Dot(p, d), c = Dot(p, p) - rr;
  const double discriminant = pd * pd - dd * c;
  if (dd == 0 || discriminant <= 0) return Sector(p, q, r);  // the line misses the disc
  const double root = std::sqrt(discriminant);
  const double t_enter = std::clamp((-pd - root) / dd, 0.0, 1.0);
  const double t_leave = std::clamp((-pd + root) / dd, 0.0, 1.0);
  const Vec enter = p + t_enter * d;
  const Vec leave = p + t_leave * d;
  if (p_in) return 0.5 * Cross(p, leave) + Sector(leave, q, r);
  if (q_in) return Sector(p, enter, r) + 0.5 * Cross(enter, q);
  // Both ends outside: the segment crosses the disc, or passes it by.
  if (t_enter >= t_leave) return Sector(p, q, r);
  return Sector(p, enter, r) + 0.5 * Cross(enter, leave) + Sector(leave, q, r);
}

double TriangleArea(const std::array<Vec, 3>& t) {
  return 0.5 * std::fabs(Cross(t[1] - t[0], t[2] - t[0]));
}

}  // namespace

double TriangleDiscArea(const std::array<PlanePoint, 3>& corners, PlanePoint centre,
                        double radius) {
  if (!(radius > 0)) return 0;
  double shared = 0;
  for (size_t k = 0; k < 3; ++k) {
    shared += SharedWithEdge(corners[k] - centre, corners[(k + 1) % 3] - centre, radius);
  }
  // Rounding can take the sum a few units past its bounds.
  return std::clamp(std::fabs(shared), 0.0, TriangleArea(corners));
}

double RegionArea(const RegionShape& shape) {
  if (!shape.triangle) return 0;
  const double a = shape.side;
  // Worked for side 1 and the radius rc / a, then scaled by a^2: neither
  // square overflows nor underflows, whatever the Reals' magnitudes.
  const double whole = sqrt3 / 4;
  const double r = shape.radius / a;
  double shared = 0;
  if (r >= sqrt3 / 2) {
    shared = whole;  // the apex, the corner farthest from the centre, is in the disc
  } else if (r > 0) {
    shared = TriangleDiscArea({{{-0.5, 0}, {0.5, 0}, {0, sqrt3 / 2}}}, {0, 0}, r);
  }
  return std::max(0.0, whole - shared) * a * a;
}

}  // namespace tochki
