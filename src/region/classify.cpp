// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "region/classify.h"

#include "region/random.h"
#include "region/rezult.h"

namespace tochki {

namespace {

// The exact constants of the sampling and the tests.
constexpr Real kOneAndHalf = Real::Exactly(1.5);
constexpr Real kThreeQuarters = Real::Exactly(0.75);
constexpr Real kTwo = Real::Exactly(2);
constexpr Real kThree = Real::Exactly(3);

// Stores the verdict of "Param <= Z" for the current point; true while the
// point is still in the running (verdict not 0).
bool Judge(RunState& s, Dot& point) {
  point.Flag = Rezult(s, s.Z, s.Param);
  return point.Flag != 0;
}

// What every point of a run shares: sqrt(3) in Real arithmetic, and the two
// products of the side that the formulas use. Each is the same value at
// every use, and none can leave the range (halving and 3/4 only shrink).
struct RunConstants {
  Real sqrt3;
  Real half_a;            // a / 2
  Real three_quarters_a;  // a * 0.75
};

// Every step that can leave the range below is a statement of its own, in
// the order the formula's parentheses give: the order of its stop is then
// the order of the source, not the compiler's choice of which operand of an
// expression to compute first, and each step's stop has its own location
// (a line of its own), with every compiler.

// X = ((r1 * 1.5) * a + Xc) - a * 0.75.
Real SampleX(const RunState& s, Real r1, const RunConstants& c) {
  const Real r1_scaled = r1 * kOneAndHalf;
  const Real run = r1_scaled * s.a;
  const Real shifted = run + s.Xc;
  return shifted - c.three_quarters_a;
}

// Y = ((r2 * a) * sqrt(3)) / 2 + Yc.
Real SampleY(const RunState& s, Real r2, const RunConstants& c) {
  const Real r2_scaled = r2 * s.a;
  const Real rise = r2_scaled * c.sqrt3;
  const Real half_rise = rise / kTwo;
  return half_rise + s.Yc;
}

// The left side's line at X: sqrt(3) * ((X - Xc) + a/2) + Yc.
Real LeftSideZ(const RunState& s, Real x, const RunConstants& c) {
  const Real dx = x - s.Xc;
  const Real run = dx + c.half_a;
  const Real rise = c.sqrt3 * run;
  return rise + s.Yc;
}

// The right side's line at X: (-sqrt(3)) * ((X - Xc) - a/2) + Yc.
Real RightSideZ(const RunState& s, Real x, const RunConstants& c) {
  const Real dx = x - s.Xc;
  const Real run = dx - c.half_a;
  const Real rise = (-c.sqrt3) * run;
  return rise + s.Yc;
}

// The distance from the centre: sqrt((X - Xc)^2 + (Y - Yc)^2), the x
// square before the y square.
Real DistanceFromCentre(const RunState& s, Real x, Real y) {
  const Real dx = x - s.Xc;
  const Real dy = y - s.Yc;
  const Real dx_squared = dx * dx;
  const Real dy_squared = dy * dy;
  const Real sum = dx_squared + dy_squared;
  return Sqrt(sum);
}

void ClassifyPoint(RunState& s, RandomGenerator& gen, const RunConstants& c) {
  Dot& point = s.Tochka[s.i];
  const Real r1 = gen.Draw();
  point.X = SampleX(s, r1, c);
  const Real r2 = gen.Draw();
  point.Y = SampleY(s, r2, c);

  // Base: on or above y = Yc.
  s.Param = -point.Y;
  s.Z = -s.Yc;
  if (!Judge(s, point)) return;
  // Left side: on or below the line through the left corner and the apex.
  s.Param = point.Y;
  s.Z = LeftSideZ(s, point.X, c);
  if (!Judge(s, point)) return;
  // Right side: on or below the line through the right corner and the apex.
  s.Z = RightSideZ(s, point.X, c);
  if (!Judge(s, point)) return;
  // Circle: on or outside the circle of radius Rc about (Xc, Yc).
  s.Param = s.Rc;
  s.Z = DistanceFromCentre(s, point.X, point.Y);
  Judge(s, point);
}

}  // namespace

void Classify(RunState& state, uint32_t seed) {
  RandomGenerator gen(seed);
  const uint16_t count = state.max;
  if (count == 0) return;
  RunConstants c;
  c.sqrt3 = Sqrt(kThree);
  c.half_a = state.a / kTwo;
  c.three_quarters_a = state.a * kThreeQuarters;
  for (uint32_t k = 1; k <= count; ++k) {
    state.i = static_cast<uint16_t>(k);
    ClassifyPoint(state, gen, c);
  }
}

}  // namespace tochki
