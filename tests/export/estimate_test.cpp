// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The area estimate and its interval: the Wilson interval against the
// roots of its defining equation found by bisection, runs whose verdicts
// are set by hand, and the interval's coverage of the exact area over many
// seeded runs against the coverage worked out exactly from the binomial law.
#include "export/estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "export/area.h"
#include "region/classify.h"
#include "support/run_inputs.h"

namespace tochki::test {
namespace {

constexpr double kZZ = kZ95 * kZ95;

// The root in lo..hi of (k / n - q)^2 = z^2 q (1 - q) / n, by bisection.
double Root(uint32_t k, uint32_t n, double lo, double hi) {
  const double p = double(k) / n;
  auto f = [&](double q) { return (p - q) * (p - q) - kZZ * q * (1 - q) / n; };
  const bool lo_positive = f(lo) > 0;
  for (int step = 0; step < 200; ++step) {
    const double mid = (lo + hi) / 2;
    ((f(mid) > 0) == lo_positive ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(WilsonIntervalTest, EndsAreTheRootsOfItsEquationForEverySmallCase) {
  for (uint32_t n = 1; n <= 40; ++n) {
    for (uint32_t k = 0; k <= n; ++k) {
      const double p = double(k) / n;
      const FractionInterval w = WilsonInterval(k, n);
      const double low = k == 0 ? 0 : Root(k, n, 0, p);
      const double high = k == n ? 1 : Root(k, n, p, 1);
      EXPECT_NEAR(w.low, low, 1e-12) << k << " of " << n;
      EXPECT_NEAR(w.high, high, 1e-12) << k << " of " << n;
      EXPECT_LE(w.low, p);
      EXPECT_GE(w.high, p);
    }
  }
}

TEST(WilsonIntervalTest, CasesWorkedOutByHand) {
  struct Case {
    uint32_t k, n;
    double low, high;
  };
  const Case cases[] = {
      // k = 0: the upper end solves q^2 = z^2 q (1 - q) / n, q = z^2 / (n + z^2).
      {0, 10, 0, kZZ / (10 + kZZ)},
      {0, 1000, 0, kZZ / (1000 + kZZ)},
      // k = n: the same from the other end.
      {10, 10, 10 / (10 + kZZ), 1},
      {1, 1, 1 / (1 + kZZ), 1},
      // Half of 20: centre 1/2, half-width z / (1 + z^2/20) sqrt(1/80 + z^2/1600).
      {10, 20, 0.5 - kZ95 / (1 + kZZ / 20) * std::sqrt(1.0 / 80 + kZZ / 1600),
       0.5 + kZ95 / (1 + kZZ / 20) * std::sqrt(1.0 / 80 + kZZ / 1600)},
      // Nothing drawn: nothing known.
      {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const FractionInterval w = WilsonInterval(c.k, c.n);
    EXPECT_NEAR(w.low, c.low, 1e-15) << c.k << " of " << c.n;
    EXPECT_NEAR(w.high, c.high, 1e-15) << c.k << " of " << c.n;
  }
  EXPECT_EQ(WilsonInterval(0, 7).low, 0);
  EXPECT_EQ(WilsonInterval(7, 7).high, 1);
}

// Side 2 and radius 0: the rectangle is 3 by sqrt(3), area 3 sqrt(3); the
// region is the whole triangle, sqrt(3), a third of it.
RunState HandRun(std::initializer_list<uint8_t> flags) {
  RunState s = MakeState({0, 0, 0, 2}, static_cast<uint16_t>(flags.size()));
  uint16_t i = 0;
  for (const uint8_t f : flags) s.Tochka[++i].Flag = f;
  return s;
}

TEST(EstimateAreaTest, RunsWithVerdictsSetByHand) {
  const double rectangle = 3 * std::numbers::sqrt3, exact = std::numbers::sqrt3;
  {
    // k = 2 of 3: 2 sqrt(3); the standard error at p = 1/3 is
    // 3 sqrt(3) sqrt(2/27) = sqrt(2), so the gap sqrt(3) is sqrt(3/2) of them.
    const RunState s = HandRun({0, 1, 2});
    const AreaEstimate e = EstimateArea(RunRecord{s, 1, "1.0.0"});
    EXPECT_EQ(e.count, 3u);
    EXPECT_EQ(e.in_region, 2u);
    EXPECT_EQ(e.verdicts[0], 1u);
    EXPECT_EQ(e.verdicts[1], 1u);
    EXPECT_EQ(e.verdicts[2], 1u);
    EXPECT_NEAR(e.rectangle_area, rectangle, 1e-12);
    EXPECT_NEAR(e.exact, exact, 1e-12);
    EXPECT_NEAR(e.estimate, 2 * exact, 1e-12);
    EXPECT_NEAR(e.standard_error_at_exact, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(e.gap_in_standard_errors, std::sqrt(1.5), 1e-12);
    const FractionInterval w = WilsonInterval(2, 3);
    EXPECT_NEAR(e.low, w.low * rectangle, 1e-12);
    EXPECT_NEAR(e.high, w.high * rectangle, 1e-12);
    EXPECT_NEAR(e.half_width, (w.high - w.low) / 2 * rectangle, 1e-12);
  }
  {
    // k = 0 of 3: estimate 0, as far below as 2 of 3 is above; the interval
    // still reaches up to z^2 / (3 + z^2) of the rectangle.
    const RunState s = HandRun({0, 0, 0});
    const AreaEstimate e = EstimateArea(RunRecord{s, 1, "1.0.0"});
    EXPECT_EQ(e.in_region, 0u);
    EXPECT_EQ(e.estimate, 0);
    EXPECT_EQ(e.low, 0);
    EXPECT_NEAR(e.high, kZZ / (3 + kZZ) * rectangle, 1e-12);
    EXPECT_NEAR(e.gap_in_standard_errors, -std::sqrt(1.5), 1e-12);
  }
  {
    // k = n = 3: estimate the whole rectangle, the interval's top its area.
    const RunState s = HandRun({1, 1, 2});
    const AreaEstimate e = EstimateArea(RunRecord{s, 1, "1.0.0"});
    EXPECT_NEAR(e.estimate, rectangle, 1e-12);
    EXPECT_NEAR(e.high, rectangle, 1e-12);
    EXPECT_NEAR(e.low, 3 / (3 + kZZ) * rectangle, 1e-12);
    EXPECT_NEAR(e.gap_in_standard_errors, std::sqrt(6.0), 1e-12);  // the gap 2 sqrt(3) over sqrt(2)
  }
  {
    // No points: estimate 0, the interval the whole rectangle, 0 standard errors.
    const RunState s = HandRun({});
    const AreaEstimate e = EstimateArea(RunRecord{s, 1, "1.0.0"});
    EXPECT_EQ(e.count, 0u);
    EXPECT_EQ(e.estimate, 0);
    EXPECT_EQ(e.low, 0);
    EXPECT_NEAR(e.high, rectangle, 1e-12);
    EXPECT_EQ(e.standard_error_at_exact, 0);
    EXPECT_EQ(e.gap_in_standard_errors, 0);
  }
  {
    // Side 0: no rectangle, no region; all of it 0 and finite.
    RunState s = MakeState({1, 2, 3, 0}, 2);
    const AreaEstimate e = EstimateArea(RunRecord{s, 1, "1.0.0"});
    for (const double v :
         {e.rectangle_area, e.estimate, e.low, e.high, e.exact, e.gap_in_standard_errors}) {
      EXPECT_EQ(v, 0);
    }
  }
}

// The binomial probability of k successes in n trials at p, by logarithms.
double BinomialPmf(uint32_t k, uint32_t n, double p) {
  return std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                  k * std::log(p) + (n - k) * std::log1p(-p));
}

// The chance that the interval from k of n misses the fraction p: the sum
// of the binomial law over the k whose interval leaves p out.
double MissChance(uint32_t n, double p) {
  double miss = 0;
  for (uint32_t k = 0; k <= n; ++k) {
    const FractionInterval w = WilsonInterval(k, n);
    if (p < w.low || p > w.high) miss += BinomialPmf(k, n, p);
  }
  return miss;
}

TEST(EstimateAreaTest, IntervalCoversTheExactAreaInAbout95PercentOfSeededRuns) {
  // Three regions (about 16, 26 and 33 % of their rectangles),
  // each classified from 1000 seeds spread over the generator's states.
  const Inputs regions[] = {{0, 0, 0.25, 1}, {-3, 2, 1.5, 4}, {0.5, 0.5, 0.05, 1}};
  constexpr uint16_t kPoints = 200;
  constexpr uint32_t kRuns = 1000;
  double expected = 0, variance = 0;
  uint32_t misses = 0;
  for (const Inputs& in : regions) {
    const RunState start = MakeState(in, kPoints);
    const RegionShape shape = ShapeOf(in.Xc, in.Yc, in.Rc, in.a);
    const double p = RegionArea(shape) / shape.rectangle.Area();
    const double q = MissChance(kPoints, p);
    // The Wilson interval's true coverage stays near its nominal 95 %.
    EXPECT_GT(q, 0.03) << p;
    EXPECT_LT(q, 0.07) << p;
    expected += kRuns * q;
    variance += kRuns * q * (1 - q);
    for (uint32_t r = 0; r < kRuns; ++r) {
      RunState s = start;
      const uint32_t seed = (r + 1) * 2654435761u;
      Classify(s, seed);
      const AreaEstimate e = EstimateArea(RunRecord{s, seed, "1.0.0"});
      if (e.exact < e.low || e.exact > e.high) ++misses;
    }
  }
  // The misses are a sum of binomial counts: six standard deviations either
  // side of their mean hold them but for a chance below 1e-8, while a fault
  // such as a 90 % point for z or the interval on the wrong count moves
  // them much further.
  const double six_sd = 6 * std::sqrt(variance);
  EXPECT_GT(misses, expected - six_sd) << "expected " << expected;
  EXPECT_LT(misses, expected + six_sd) << "expected " << expected;
}

}  // namespace
}  // namespace tochki::test
