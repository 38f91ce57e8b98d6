#include "export/area.h"

#include <algorithm>
#include <cmath>

namespace tochki {
namespace {

constexpr double kSqrt3 = 1.7320508075688772;

struct Vec {
  double x, y;
};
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

// The signed area of the sector of radius r from direction p to direction q.
double Sector(Vec p, Vec q, double r) {
  return 0.5 * r * r * std::atan2(Cross(p, q), Dot(p, q));
}

// The signed area of the disc of radius r about the origin shared with the
// triangle (origin, p, q).
double SharedWithEdge(Vec p, Vec q, double r) {
  const double rr = r * r;
  const bool p_in = Dot(p, p) <= rr, q_in = Dot(q, q) <= rr;
  if (p_in && q_in) return 0.5 * Cross(p, q);
  // Where the line p + t (q - p) meets the circle: t^2 |d|^2 + 2 t p.d + |p|^2 - r^2 = 0.
  const Vec d = q - p;
  const double A = Dot(d, d), B = Dot(p, d), C = Dot(p, p) - rr;
  const double disc = B * B - A * C;
  if (A == 0 || disc <= 0) return Sector(p, q, r);  // a point, or a line that misses the disc
  const double root = std::sqrt(disc);
  const double t1 = std::clamp((-B - root) / A, 0.0, 1.0);
  const double t2 = std::clamp((-B + root) / A, 0.0, 1.0);
  const Vec enter = p + t1 * d, leave = p + t2 * d;
  if (p_in) return 0.5 * Cross(p, leave) + Sector(leave, q, r);
  if (q_in) return Sector(p, enter, r) + 0.5 * Cross(enter, q);
  if (t1 >= t2) return Sector(p, q, r);  // the segment ends before the disc, or starts after it
  return Sector(p, enter, r) + 0.5 * Cross(enter, leave) + Sector(leave, q, r);
}

}  // namespace

double TriangleDiscArea(double a, double rc) {
  if (a <= 0 || rc <= 0) return 0;
  // For side 1 and radius r = rc / a, then scaled by a^2: no overflow or
  // underflow in the squares, whatever the magnitudes.
  const double r = rc / a;
  const double whole = kSqrt3 / 4;
  if (r >= kSqrt3 / 2) return whole * a * a;  // the apex, the farthest corner, is inside
  const Vec corners[] = {{-0.5, 0}, {0.5, 0}, {0, kSqrt3 / 2}};
  double shared = 0;
  for (int k = 0; k < 3; ++k) shared += SharedWithEdge(corners[k], corners[(k + 1) % 3], r);
  return std::clamp(shared, 0.0, whole) * a * a;
}

double RegionArea(double a, double rc) {
  if (a <= 0) return 0;
  const double triangle = kSqrt3 / 4 * a * a;
  return std::max(0.0, triangle - TriangleDiscArea(a, rc));
}

double SamplingRectangleArea(double a) {
  return 1.5 * std::fabs(a) * (std::fabs(a) * kSqrt3 / 2);
}

}  // namespace tochki
