// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The stops of the Real arithmetic, run in a child process: overflow (205),
// division by zero (200) and the root of a negative number (207) end the
// process with the error number as exit code and the one-line report on
// standard output, at a location of the step's own that does not change
// from run to run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/stop.h"
#include "real/real.h"
#include "support/child_process.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

const Real kLargest = Real::Largest();
const Real kOne = Real::FromInt(1);

// Each of these is one arithmetic step, written once, so every call of it is
// the same step.
Real AddStep(Real x, Real y) {
  return x + y;
}
Real SubStep(Real x, Real y) {
  return x - y;
}
Real MulStep(Real x, Real y) {
  return x * y;
}
Real DivStep(Real x, Real y) {
  return x / y;
}
Real RootStep(Real x) {
  return Sqrt(x);
}

struct StopCase {
  const char* what;
  int code;
  void (*step)();
};

const StopCase kStops[] = {
    {"largest + largest", 205, [] { AddStep(kLargest, kLargest); }},
    {"-largest - largest", 205, [] { SubStep(-kLargest, kLargest); }},
    {"largest * 2", 205, [] { MulStep(kLargest, Real::FromInt(2)); }},
    {"largest / (1/2)", 205, [] { DivStep(kLargest, Real::FromDouble(0.5)); }},
    {"1 / 0", 200, [] { DivStep(kOne, Real()); }},
    {"0 / 0", 200, [] { DivStep(Real(), Real()); }},
    {"sqrt(-1)", 207, [] { RootStep(-kOne); }},
    {"sqrt(-smallest)", 207, [] { RootStep(-Real::SmallestPositive()); }},
};

// The location in the report of a child stopped with `code`, or "" if it
// did not exit with that code or its output is not exactly that report.
std::string StopLocation(const ChildResult& r, int code) {
  if (!r.exited || r.exit_code != code) return "";
  return ReportLocation(r.out, code);
}

TEST(RealStop, ReportLineAndExitCode) {
  for (const StopCase& c : kStops) {
    const ChildResult r = RunInChild(c.step);
    EXPECT_TRUE(r.exited) << c.what;
    EXPECT_EQ(c.code, r.exit_code) << c.what;
    EXPECT_NE("", StopLocation(r, c.code)) << c.what << ": " << r.out;
  }
}

TEST(RealStop, EachStepHasItsOwnStableLocation) {
  // The five steps, each stopped by two different operands: the same step
  // reports the same location every time, different steps different ones.
  const std::pair<void (*)(), void (*)()> steps[] = {
      {[] { AddStep(kLargest, kLargest); }, [] { AddStep(-kLargest, -kLargest); }},
      {[] { SubStep(kLargest, -kLargest); }, [] { SubStep(-kLargest, kLargest); }},
      {[] { MulStep(kLargest, kLargest); }, [] { MulStep(-kLargest, Real::FromInt(3)); }},
      {[] { DivStep(kOne, Real()); }, [] { DivStep(kLargest, Real::SmallestPositive()); }},
      {[] { RootStep(-kOne); }, [] { RootStep(-kLargest); }},
  };
  std::vector<std::string> seen;
  for (const auto& [first, second] : steps) {
    const ChildResult a = RunInChild(first), b = RunInChild(second), again = RunInChild(first);
    const std::string loc = StopLocation(a, a.exit_code);
    ASSERT_NE("", loc) << a.out;
    EXPECT_EQ(loc, StopLocation(b, b.exit_code)) << b.out;
    EXPECT_EQ(a.out, again.out);
    for (const std::string& other : seen) EXPECT_NE(other, loc);
    seen.push_back(loc);
  }
}

TEST(RealStop, ReportsTheSiteItIsGiven) {
  // The named forms stop at the site passed in; the report shows its location.
  const Site site{"region/classify.cpp", 42, 17};
  const Location where = LocationOf(site);
  char want[40];
  const int n = FormatReport(205, where, want);
  const ChildResult r = RunInChild([&] { Mul(kLargest, kLargest, site); });
  EXPECT_EQ(205, r.exit_code);
  EXPECT_EQ(std::string(want, static_cast<size_t>(n)), r.out);
  // The location depends on the file's base name, line and column only.
  EXPECT_EQ(where, LocationOf(Site{"/elsewhere/build/region/classify.cpp", 42, 17}));
  EXPECT_NE(where, LocationOf(Site{"region/classify.cpp", 43, 17}));
  EXPECT_NE(where, LocationOf(Site{"region/classify.cpp", 42, 18}));
}

TEST(RealStop, StepsInRangeDoNotStop) {
  // The largest itself, and underflow to 0, end the run with nothing written.
  const ChildResult r = RunInChild([] {
    volatile bool ok = AddStep(kLargest, Real()) == kLargest &&
                       MulStep(Real::SmallestPositive(), Real::FromDouble(0.5)).IsZero() &&
                       DivStep(Real::SmallestPositive(), kLargest).IsZero() &&
                       RootStep(Real()).IsZero();
    if (!ok) _exit(1);
  });
  EXPECT_EQ(0, r.exit_code);
  EXPECT_EQ("", r.out);
}

}  // namespace
}  // namespace tochki::test
