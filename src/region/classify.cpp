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

void ClassifyPoint(RunState& s, RandomGenerator& gen, const RunConstants& c) {
  const Real sqrt3 = c.sqrt3;
  Dot& point = s.Tochka[s.i];
  const Real r1 = gen.Draw();
  point.X = ((r1 * kOneAndHalf) * s.a + s.Xc) - c.three_quarters_a;
  const Real r2 = gen.Draw();
  point.Y = ((r2 * s.a) * sqrt3) / kTwo + s.Yc;

  // Base: on or above y = Yc.
  s.Param = -point.Y;
  s.Z = -s.Yc;
  if (!Judge(s, point)) return;
  // Left side: on or below the line through the left corner and the apex.
  s.Param = point.Y;
  s.Z = sqrt3 * ((point.X - s.Xc) + c.half_a) + s.Yc;
  if (!Judge(s, point)) return;
  // Right side: on or below the line through the right corner and the apex.
  s.Z = (-sqrt3) * ((point.X - s.Xc) - c.half_a) + s.Yc;
  if (!Judge(s, point)) return;
  // Circle: on or outside the circle of radius Rc about (Xc, Yc).
  s.Param = s.Rc;
  const Real dx = point.X - s.Xc;
  const Real dy = point.Y - s.Yc;
  s.Z = Sqrt(dx * dx + dy * dy);
  Judge(s, point);
}

}  // namespace

void Classify(RunState& state, uint32_t seed) {
  RandomGenerator gen(seed);
  const uint16_t count = state.max;
  if (count == 0) return;
  const RunConstants c{Sqrt(kThree), state.a / kTwo, state.a * kThreeQuarters};
  for (uint32_t k = 1; k <= count; ++k) {
    state.i = static_cast<uint16_t>(k);
    ClassifyPoint(state, gen, c);
  }
}

}  // namespace tochki
