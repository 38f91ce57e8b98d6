// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Points placed exactly on the base, on a side line and on the circle, by
// choosing the generator's state and the inputs; each verdict is checked
// against the program and the MPFR model, and the model's trace shows that
// the point is where the case says.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "region/classify.h"
#include "region/classify_fixture.h"

namespace tochki::test {
namespace {

constexpr uint32_t kM = 134775813u;

// Every u with u * a = b (mod 2^32).
std::vector<uint32_t> SolveLinear(uint32_t a, uint32_t b) {
  std::vector<uint32_t> out;
  const int v = std::countr_zero(a);
  if (v > 0 && (b & ((uint32_t{1} << v) - 1)) != 0) return out;
  const uint32_t a_odd = a >> v;
  uint32_t inv = a_odd;  // Newton: inv = inv * (2 - a * inv), 5 steps reach 32 bits
  for (int k = 0; k < 5; ++k) inv *= 2 - a_odd * inv;
  const uint64_t mod = uint64_t{1} << (32 - v);
  const uint32_t u0 = static_cast<uint32_t>(((b >> v) * inv) & (mod - 1));
  for (uint64_t k = 0; k < (uint64_t{1} << v); ++k)
    out.push_back(static_cast<uint32_t>(u0 + k * mod));
  return out;
}

// Point 1 of a run: the model's verdict and trace, and the program's verdict.
struct OnePoint {
  int ref_flag;
  RefTrace trace;
  int flag;
  Dot dot;
};

OnePoint RunOne(const Inputs& in, uint32_t first_state) {
  const uint32_t seed = SeedBefore(first_state);
  OnePoint p{};
  RefArith m;
  RefGenerator gen(seed);
  RefPoint rp;
  p.ref_flag = RefPointVerdict(m, gen, MakeRefInputs(in), rp, &p.trace);
  RunState s = MakeState(in, 1);
  Classify(s, seed);
  p.flag = s.Tochka[1].Flag;
  p.dot = s.Tochka[1];
  return p;
}

double Ratio(uint32_t state) {
  return state / 4294967296.0;
}

TEST(ClassifyBoundary, SecondDrawZeroLiesOnTheBaseLine) {
  // The state 649090867 is followed by 0: r2 = 0, r1 = 0.1511..., so the point
  // is on the base line left of the triangle's corner (x = -0.5233 a).
  const OnePoint p = RunOne({0, 0, 0, 1}, 649090867u);
  EXPECT_EQ(p.trace.Y, 0.0);
  EXPECT_EQ(p.dot.Y.ToDouble(), 0.0);
  EXPECT_LT(p.trace.z_left, p.trace.Y);  // the left side test fails after the base gave 2
  EXPECT_EQ(p.ref_flag, 0);
  EXPECT_EQ(p.flag, 0);
}

TEST(ClassifyBoundary, PointOnTheBaseInsideTheTriangle) {
  // With Yc = 2^20 a second draw below 2^-20 adds less than half an ulp of
  // Yc, so Y rounds to Yc exactly: the base test is met with equality.
  const Inputs in{0, 1048576, 0, 1};
  std::optional<uint32_t> state;
  for (uint32_t second = 1; second < 4096 && !state; ++second) {
    const uint32_t first = (second - 1u) * 3645876429u;  // first * M + 1 = second
    if (Ratio(first) > 0.3 && Ratio(first) < 0.7) state = first;
  }
  ASSERT_TRUE(state);
  OnePoint p = RunOne(in, *state);
  ASSERT_EQ(p.trace.Y, 1048576.0);
  EXPECT_EQ(p.ref_flag, 2);
  EXPECT_EQ(p.flag, 2);                      // the 2 survives the strict side and circle tests
  p = RunOne({0, 1048576, 0.6, 1}, *state);  // inside the circle instead
  EXPECT_EQ(p.ref_flag, 0);
  EXPECT_EQ(p.flag, 0);
}

// A first-draw state and a Yc that put point 1 exactly on a side line, for
// a = 2 and Xc = 0. In exact arithmetic the left line needs r2 = 3 r1 - 0.5,
// the right one r2 = 2.5 - 3 r1; the two states always differ in their low
// bit, so the search takes states that miss by a few units of 2^-32 and a Yc
// large enough for the rounding of Y and of the line to meet.
struct SidePoint {
  uint32_t state;
  double Yc;
};

std::optional<SidePoint> FindSidePoint(bool left) {
  for (int d = -7; d <= 7; d += 2) {
    // left:  u*M + 1 = 3u - 2^31 + d    =>  u (M - 3) = d - 1 - 2^31
    // right: u*M + 1 = 5*2^31 - 3u + d  =>  u (M + 3) = 5*2^31 + d - 1
    const uint32_t a = left ? kM - 3 : kM + 3;
    const uint32_t b = left ? static_cast<uint32_t>(d - 1) - 0x80000000u
                            : 0x80000000u + static_cast<uint32_t>(d - 1);
    for (uint32_t u : SolveLinear(a, b)) {
      const double r1 = Ratio(u);
      if (left ? (r1 < 0.2 || r1 > 0.45) : (r1 < 0.55 || r1 > 0.8)) continue;
      for (double yc : {512.0, 1024.0, 2048.0, 4096.0, 8192.0}) {
        const OnePoint p = RunOne({0, yc, 0, 2}, u);
        const double line = left ? p.trace.z_left : p.trace.z_right;
        if (p.ref_flag == 2 && p.trace.Y == line && p.trace.Y > yc) return SidePoint{u, yc};
      }
    }
  }
  return std::nullopt;
}

TEST(ClassifyBoundary, PointsOnASideLine) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left side" : "right side");
    const std::optional<SidePoint> sp = FindSidePoint(left);
    ASSERT_TRUE(sp);
    // Outside the circle (Rc = 0): on the boundary.
    OnePoint p = RunOne({0, sp->Yc, 0, 2}, sp->state);
    EXPECT_EQ(p.flag, 2);
    EXPECT_EQ(p.dot.X.ToDouble(), p.trace.X);
    EXPECT_EQ(p.dot.Y.ToDouble(), p.trace.Y);
    // Strictly inside a circle of radius 3 (the point is within 2 of the centre): 0.
    p = RunOne({0, sp->Yc, 3, 2}, sp->state);
    EXPECT_EQ(p.ref_flag, 0);
    EXPECT_EQ(p.flag, 0);
  }
}

// The distance of the program's point 1 from the centre, as the circle test
// computes it, in the program's own arithmetic.
Real DistanceOf(const Dot& d, const Inputs& in) {
  const RunState s = MakeState(in, 0);
  const Real dx = d.X - s.Xc;
  const Real dy = d.Y - s.Yc;
  return Sqrt(dx * dx + dy * dy);
}

TEST(ClassifyBoundary, PointsOnTheCircle) {
  const Inputs base{5, -10, 0, 1};
  std::optional<uint32_t> inside, outside;
  for (uint32_t u = 1; u < 1000 && !(inside && outside); ++u) {
    const uint32_t state = u * 2654435761u;
    const OnePoint p = RunOne(base, state);
    if (p.ref_flag == 1 && !inside) inside = state;
    if (p.ref_flag == 0 && p.trace.Y > -10 && !outside) outside = state;  // fails a side test
  }
  ASSERT_TRUE(inside && outside);

  // Strictly inside the triangle, Rc equal to its distance: 2.
  const Dot in_dot = RunOne(base, *inside).dot;
  const double r_in = DistanceOf(in_dot, base).ToDouble();
  OnePoint p = RunOne({5, -10, r_in, 1}, *inside);
  EXPECT_EQ(p.trace.distance, r_in);
  EXPECT_EQ(p.ref_flag, 2);
  EXPECT_EQ(p.flag, 2);
  // A radius one ulp larger puts the point strictly inside the circle: 0.
  const double ulp = std::ldexp(1.0, std::ilogb(r_in) - 39);
  p = RunOne({5, -10, r_in + ulp, 1}, *inside);
  EXPECT_EQ(p.flag, 0);

  // Outside the triangle, Rc equal to its distance: 0, the circle never asked.
  const Dot out_dot = RunOne(base, *outside).dot;
  const double r_out = DistanceOf(out_dot, base).ToDouble();
  p = RunOne({5, -10, r_out, 1}, *outside);
  EXPECT_EQ(p.ref_flag, 0);
  EXPECT_EQ(p.flag, 0);
}

}  // namespace
}  // namespace tochki::test
