// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A result beyond the Real range stops the run with 205 at the first point
// whose computation reaches it; the model predicts which point that is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "region/classify.h"
#include "region/classify_fixture.h"
#include "support/child_process.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

ChildResult ClassifyInChild(const Inputs& in, uint16_t count, uint32_t seed) {
  return RunInChild([&] {
    RunState s = MakeState(in, count);
    Classify(s, seed);
  });
}

struct OverflowCase {
  const char* name;
  Inputs in;
};

TEST(ClassifyOverflow, StopsWith205AtThePredictedPoint) {
  const OverflowCase cases[] = {
      // The squares of the circle test: a point past about 1.3e19 from the centre.
      {"side 1e20", {0, 0, 0.25, 1e20}},
      {"side 1e20 off centre", {-3e19, 2e19, 0, 1e20}},
      // (r1 * 1.5) * a beyond the range for r1 above about 0.756.
      {"side 1.5e38", {0, 0, 0, 1.5e38}},
      // Y = ... + Yc beyond the range.
      {"base at 1e38", {0, 1e38, 0, 1e38}},
      // In range up to the circle's squares; the right-side test of a point
      // left of the triangle would overflow, but is never made.
      {"side 0.9e38", {0, 0, 0, 0.9e38}},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t seed : {0x384E0C22u, 99u}) {
      const RefRun ref = ReferenceClassify(MakeRefInputs(c.in), 1000, seed);
      ASSERT_GT(ref.overflow_at, 0);
      const uint16_t k = static_cast<uint16_t>(ref.overflow_at);

      // The points before it are computed in range, and as the model says.
      const ChildResult before = ClassifyInChild(c.in, k - 1, seed);
      EXPECT_TRUE(before.exited);
      EXPECT_EQ(before.exit_code, 0) << "stopped before point " << k;
      EXPECT_EQ(before.out, "");
      if (before.exit_code == 0 && k > 1) {
        RunState s = MakeState(c.in, k - 1);
        Classify(s, seed);
        for (uint16_t p = 1; p < k; ++p) {
          ASSERT_EQ(s.Tochka[p].X.ToDouble(), ref.points[p - 1].X) << p;
          ASSERT_EQ(s.Tochka[p].Y.ToDouble(), ref.points[p - 1].Y) << p;
          ASSERT_EQ(s.Tochka[p].Flag, ref.points[p - 1].Flag) << p;
        }
      }
      // Point k stops the run, whatever the count beyond it.
      for (uint16_t count : {k, uint16_t{1000}}) {
        const ChildResult stop = ClassifyInChild(c.in, count, seed);
        EXPECT_TRUE(stop.exited);
        EXPECT_EQ(stop.exit_code, 205) << "count " << count << ", predicted point " << k;
        EXPECT_TRUE(IsReport(stop.out, 205));
      }
    }
  }
}

struct StepCase {
  const char* name;
  Inputs in;
  uint32_t seed;
  const char* step;       // the step the model finds overflowing first
  const char* also = "";  // another step of the same point that overflows too
};

// Each step that can leave the range stops the run at a location of its own,
// and the first in the formula's order is the one that stops it: the
// locations of two cases are equal exactly when the model says the same step
// overflows first. The values depend on the compiler's count of columns; the
// equalities do not. With a count of 200 as in a batch run's answers (the
// first four are "0 0 0 A 200" with --seed S).
TEST(ClassifyOverflow, EachStepStopsAtALocationOfItsOwn) {
  const StepCase cases[] = {
      // The circle: (X - Xc)^2, then (Y - Yc)^2, then their sum.
      {"x square alone", {0, 0, 0, 1e20}, 4, "x square"},
      {"y square alone", {0, 0, 0, 1e20}, 2, "y square"},
      {"sum alone", {0, 0, 0, 3e19}, 1, "sum of squares"},
      {"both squares", {0, 0, 0, 1e20}, 1, "x square", "y square"},
      // The side lines: the product with sqrt(3), then + Yc.
      {"left product", {0, 0, 0, 1.2e38}, 0, "left rise"},
      {"left sum", {0, 1e38, 0, 1e38}, 2, "left z"},
      {"right product", {0, 0, 0, 1.2e38}, 6, "right rise"},
      {"right sum", {0, 1.2e38, 0, 4e37}, 6, "right z"},
      // The point's X and Y.
      {"x times a", {0, 0, 0, 1.5e38}, 0, "x run"},
      {"x plus Xc", {1e38, 0, 0, 1e38}, 0, "x + Xc"},
      {"x minus 3a/4", {-1e38, 0, 0, 1e38}, 0, "x - a * 0.75"},
      {"y times sqrt 3", {0, 0, 0, 1.5e38}, 1, "y rise"},
      {"y plus Yc", {0, 1e38, 0, 1e38}, 1, "y + Yc"},
  };
  std::map<std::string, std::string> location_of_step;
  std::set<std::string> locations;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RefRun ref = ReferenceClassify(MakeRefInputs(c.in), 200, c.seed);
    ASSERT_FALSE(ref.overflow_steps.empty());
    ASSERT_EQ(ref.overflow_steps.front(), c.step);
    if (*c.also) {
      EXPECT_NE(std::find(ref.overflow_steps.begin(), ref.overflow_steps.end(), c.also),
                ref.overflow_steps.end());
    }
    const ChildResult stop = ClassifyInChild(c.in, 200, c.seed);
    ASSERT_EQ(stop.exit_code, 205);
    const std::string at = ReportLocation(stop.out, 205);
    ASSERT_FALSE(at.empty()) << stop.out;
    const auto [it, first] = location_of_step.emplace(c.step, at);
    if (first) {
      EXPECT_TRUE(locations.insert(at).second) << "shared with another step: " << at;
    } else {
      EXPECT_EQ(at, it->second) << "the step stopped elsewhere before";
    }
  }
}

TEST(ClassifyOverflow, SkippedTestsCannotOverflow) {
  // A negative side puts every point below the base or outside a side line.
  // With -1e20 the circle's squares, with -0.9e38 the left-side line, would
  // overflow; neither is reached, so the runs end normally with every verdict 0.
  for (double a : {-1e20, -0.9e38}) {
    const Inputs in{0, 0, 0, a};
    const RefRun ref = ReferenceClassify(MakeRefInputs(in), 1000, 5u);
    ASSERT_EQ(ref.overflow_at, 0);
    const ChildResult run = ClassifyInChild(in, 1000, 5u);
    ASSERT_EQ(run.exit_code, 0) << a;
    RunState s = MakeState(in, 1000);
    Classify(s, 5u);
    for (uint16_t p = 1; p <= 1000; ++p) {
      ASSERT_EQ(s.Tochka[p].Flag, 0) << p;
      ASSERT_EQ(s.Tochka[p].X.ToDouble(), ref.points[p - 1].X) << p;
      ASSERT_EQ(s.Tochka[p].Y.ToDouble(), ref.points[p - 1].Y) << p;
    }
  }
}

}  // namespace
}  // namespace tochki::test
