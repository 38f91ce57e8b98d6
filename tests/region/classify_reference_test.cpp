// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Whole runs of the classification against the MPFR model, point for point:
// the bits of X and Y and the verdict.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "region/classify.h"
#include "region/classify_fixture.h"
#include "region/random.h"

namespace tochki::test {
namespace {

// Checks the classifier in two ways: against a reference model, and against properties its runs
// must have on their own. CompareRun feeds both sides the same inputs and seed, demands exact
// equality of coordinates and verdicts, and returns verdict counts that the fixed cases and the
// radius test hold to known shares. The random test asks the model first how far a run stays in
// range, then compares that prefix. The remaining tests run the program alone, for the share of
// inside points, an empty run and the order of draws.
const uint32_t kSeeds[] = {0u, 1u, 0x384E0C22u, 0xFFFFFFFFu, 123456789u};

// Runs both and compares; returns the count of each verdict.
std::array<int, 3> CompareRun(const Inputs& in, uint32_t seed, uint16_t count) {
  // The inputs, seed and count must stay in range together, because Classify ends the process with
  // 205 when a result overflows.
  const RefRun ref = ReferenceClassify(MakeRefInputs(in), count, seed);
  EXPECT_EQ(ref.overflow_at, 0) << "the case must stay in range";
  RunState s = MakeState(in, count);
  Classify(s, seed);
  std::array<int, 3> counts{};
  for (uint16_t k = 1; k <= count; ++k) {
    const Dot& d = s.Tochka[k];
    // Tochka counts points from 1 and the model's vector from 0, so point 1 pairs with points[0].
    const RefPoint& r = ref.points[k - 1];
    EXPECT_EQ(d.X.ToDouble(), r.X) << "X of point " << k << " seed " << seed;
    EXPECT_EQ(d.Y.ToDouble(), r.Y) << "Y of point " << k << " seed " << seed;
    EXPECT_EQ(d.Flag, r.Flag) << "verdict of point " << k << " seed " << seed;
    // The flag is used as an index into three counters, so a verdict above 2 must not reach the
    // increment.
    if (d.Flag <= 2) ++counts[d.Flag];
    // Stops at the first point that differs instead of reporting up to 1000 of them; the counts
    // returned are then partial.
    if (::testing::Test::HasFailure()) break;
  }
  // A full table has no entry after the last point, so there is nothing to look at when count
  // equals kSize.
  if (count < PointTable::kSize) {  // entries past max untouched
    const Dot& next = s.Tochka[static_cast<uint16_t>(count + 1)];
    EXPECT_TRUE(next.X.IsZero() && next.Y.IsZero() && next.Flag == 0);
  }
  return counts;
}

struct RunCase {
  const char* name;
  Inputs in;
  // Expected shares: -1 for "any"; otherwise the exact count over 1000 points.
  int zeros, ones, twos;
};

TEST(ClassifyReference, WholeRunsMatchPointForPoint) {
  // With a = 0 each point has distance 0 from the centre and meets the lines with equality, which
  // gives 2. Rc = 0.5 exceeds that distance and turns the verdict to 0, while Rc = 0 or -1 leaves
  // the 2. For a = 1 the apex is 0.866 above the centre, so Rc = 0.9 covers the whole triangle.
  const RunCase cases[] = {
      {"a=0, Rc>0: every point is the centre, inside the circle", {3, 4, 0.5, 0}, 1000, 0, 0},
      {"a=0, Rc=0: every point on every line", {3, 4, 0, 0}, 0, 0, 1000},
      {"a=0, Rc<0", {3, 4, -1, 0}, 0, 0, 1000},
      {"Rc=0: the whole triangle", {0, 0, 0, 1}, -1, -1, -1},
      {"Rc<0", {0, 0, -0.5, 1}, -1, -1, -1},
      {"negative a: mirrored below the base", {0, 0, 0.25, -1}, 1000, 0, 0},
      {"Rc beyond the apex", {0, 0, 0.9, 1}, 1000, 0, 0},
      {"centre (0,0)", {0, 0, 0.25, 1}, -1, -1, -1},
      {"centre (5,10)", {5, 10, 0.25, 1}, -1, -1, -1},
      {"centre (5,-10)", {5, -10, 0.25, 1}, -1, -1, -1},
      {"large side, still in range", {1e17, -3e17, 1e16, 1e18}, -1, -1, -1},
      {"tiny side: squares fall below the range", {0, 0, 0, 1e-30}, -1, -1, -1},
      {"side near the smallest Real", {0, 0, 0, 3e-38}, -1, -1, -1},
      {"tiny side against a tiny radius", {1e-36, 0, 1e-37, 1e-36}, -1, -1, -1},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t seed : kSeeds) {
      const std::array<int, 3> n = CompareRun(c.in, seed, 1000);
      if (c.zeros >= 0) {
        EXPECT_EQ(n[0], c.zeros);
      }
      if (c.ones >= 0) {
        EXPECT_EQ(n[1], c.ones);
      }
      if (c.twos >= 0) {
        EXPECT_EQ(n[2], c.twos);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(ClassifyReference, RadiusZeroOrBelowRemovesNothing) {
  // Every point strictly inside the triangle gets 1; about a third of them.
  for (double rc : {0.0, -0.5}) {
    const std::array<int, 3> n = CompareRun({0, 0, rc, 1}, 0x384E0C22u, 1000);
    // The points fill a box 1.5 wide and 0.866 high, area 1.299, and the triangle's area is 0.433,
    // hence 1/3. The tolerance is about four standard deviations for 1000 points.
    EXPECT_NEAR(n[1] / 1000.0, 1.0 / 3, 0.06) << rc;
  }
}

TEST(ClassifyReference, RandomInputsOverTheRange) {
  std::mt19937_64 rng(20260101);
  std::uniform_real_distribution<double> exponent(-38, 18), unit(-1, 1);
  // Drawing the exponent uniformly gives tiny and huge magnitudes equal weight; a uniform value
  // would almost always land near the top of the range.
  auto pick = [&] { return unit(rng) * std::pow(10.0, exponent(rng)); };
  for (int round = 0; round < 300; ++round) {
    const Inputs in{pick(), pick(), pick(), pick()};
    const uint32_t seed = static_cast<uint32_t>(rng());
    // Only as many points as stay in range (a stop is tested elsewhere).
    const RefRun ref = ReferenceClassify(MakeRefInputs(in), 200, seed);
    // overflow_at is the 1-based number of the first point out of range, so 37 leaves 36 points to
    // compare and 1 leaves none.
    const int count = ref.overflow_at ? ref.overflow_at - 1 : 200;
    if (count == 0) continue;
    SCOPED_TRACE(::testing::Message() << "Xc=" << in.Xc << " Yc=" << in.Yc << " Rc=" << in.Rc
                                      << " a=" << in.a << " seed=" << seed);
    CompareRun(in, seed, static_cast<uint16_t>(count));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(ClassifyReference, ShareOfInsidePointsFollowsTheArea) {
  // (sqrt(3)/4 - pi/32) / (1.5 * sqrt(3)/2), about 0.2577.
  const double expected = (std::sqrt(3.0) / 4 - M_PI / 32) / (1.5 * std::sqrt(3.0) / 2);
  // The half disc above the base has area pi/32 for radius 0.25, and moving the centre must not
  // change the share.
  for (Inputs in : {Inputs{0, 0, 0.25, 1}, Inputs{5, 10, 0.25, 1}, Inputs{5, -10, 0.25, 1}}) {
    int inside = 0, total = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      RunState s = MakeState(in, 1000);
      // The odd multiplier keeps the 40 seeds distinct modulo 2^32 while spreading them over the
      // state range.
      Classify(s, seed * 2654435761u);
      for (uint16_t k = 1; k <= 1000; ++k) inside += s.Tochka[k].Flag == 1;
      total += 1000;
    }
    EXPECT_NEAR(static_cast<double>(inside) / total, expected, 0.01) << in.Xc << "," << in.Yc;
  }
}

TEST(Classify, CountZeroDrawsNothing) {
  RunState s = MakeState({0, 0, 0.25, 1}, 0);
  Classify(s, 42);
  for (uint16_t k = 1; k <= PointTable::kSize; ++k) {
    ASSERT_TRUE(s.Tochka[k].X.IsZero() && s.Tochka[k].Y.IsZero() && s.Tochka[k].Flag == 0);
  }
  EXPECT_EQ(s.i, 0);
}

TEST(Classify, TwoDrawsAPointInPointOrder) {
  // Point k of a run is point 1 of a run seeded with the state after 2(k-1) draws.
  RunState whole = MakeState({0, 0, 0.25, 1}, 50);
  Classify(whole, 777);
  RandomGenerator gen(777);
  for (uint16_t k = 1; k <= 50; ++k) {
    RunState one = MakeState({0, 0, 0.25, 1}, 1);
    // The state has to be read before the two draws below: at k = 3 it is the state after 4 draws,
    // where the whole run begins its third point.
    Classify(one, gen.RandSeed);
    gen.Draw();
    gen.Draw();
    ASSERT_EQ(one.Tochka[1].X, whole.Tochka[k].X) << k;
    ASSERT_EQ(one.Tochka[1].Y, whole.Tochka[k].Y) << k;
    ASSERT_EQ(one.Tochka[1].Flag, whole.Tochka[k].Flag) << k;
  }
  EXPECT_EQ(whole.i, 50);
}

}  // namespace
}  // namespace tochki::test
