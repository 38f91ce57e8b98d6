// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The verdict rule, alone and along a chain of tests of one point.
#include "region/rezult.h"

#include <gtest/gtest.h>

#include <vector>

namespace tochki::test {
namespace {

Real R(double d) {
  return Real::FromDouble(d);
}

struct RezultCase {
  double Z, Param;
  int stored;
  int expected;
};

TEST(Rezult, TableOfCases) {
  const RezultCase cases[] = {
      // Equality gives 2 whatever was stored, also at 0 = 0.
      {1, 1, 0, 2},
      {1, 1, 1, 2},
      {1, 1, 2, 2},
      {0, 0, 0, 2},
      {-3.5, -3.5, 1, 2},
      // Strictly met: 1, or 2 after a stored 2.
      {1, 0.5, 0, 1},
      {1, 0.5, 1, 1},
      {1, 0.5, 2, 2},
      // Failed: 0, also after a stored 2.
      {0.5, 1, 0, 0},
      {0.5, 1, 1, 0},
      {0.5, 1, 2, 0},
      // Negative arguments compare as numbers.
      {-1, -2, 0, 1},
      {-1, -2, 2, 2},
      {-2, -1, 0, 0},
      {-2, -1, 2, 0},
      // One ulp apart still decides.
      {1, 1 - 0x1p-40, 0, 1},
      {1 - 0x1p-40, 1, 2, 0},
      // Extremes of the range.
      {0, -0x1p-128, 0, 1},
      {0, 0x1p-128, 2, 0},
  };
  for (const RezultCase& c : cases) {
    RunState s;
    s.i = 7;
    s.Tochka[7].Flag = static_cast<uint8_t>(c.stored);
    EXPECT_EQ(Rezult(s, R(c.Z), R(c.Param)), c.expected)
        << "Z=" << c.Z << " Param=" << c.Param << " stored=" << c.stored;
  }
}

TEST(Rezult, ReadsTheCurrentPointOnlyAndWritesNothing) {
  RunState s;
  s.Tochka[1].Flag = 2;
  s.Tochka[2].Flag = 0;
  s.i = 2;
  EXPECT_EQ(Rezult(s, R(1), R(0)), 1);  // point 1's 2 does not count
  s.i = 1;
  // Called twice with no store between: the same code, the table unchanged.
  EXPECT_EQ(Rezult(s, R(1), R(0)), 2);
  EXPECT_EQ(Rezult(s, R(1), R(0)), 2);
  EXPECT_EQ(s.Tochka[1].Flag, 2);
  EXPECT_EQ(s.Tochka[2].Flag, 0);
}

// The chain as the classification runs it: each verdict stored at once.
int Chain(const std::vector<std::pair<double, double>>& tests) {
  RunState s;
  s.i = 1;
  for (auto [z, param] : tests) {
    s.Tochka[1].Flag = Rezult(s, R(z), R(param));
    if (s.Tochka[1].Flag == 0) break;
  }
  return s.Tochka[1].Flag;
}

TEST(Rezult, ChainOfTests) {
  EXPECT_EQ(Chain({{1, 0}, {1, 0}, {1, 0}, {1, 0}}), 1);  // all strict
  EXPECT_EQ(Chain({{1, 1}, {1, 0}, {1, 0}, {1, 0}}), 2);  // boundary survives strict tests
  EXPECT_EQ(Chain({{1, 0}, {1, 0}, {1, 0}, {1, 1}}), 2);  // boundary at the last test
  EXPECT_EQ(Chain({{1, 1}, {1, 0}, {0, 1}, {1, 0}}), 0);  // a failure after a 2
  EXPECT_EQ(Chain({{0, 1}, {1, 0}, {1, 0}, {1, 0}}), 0);  // a failure stops the chain
}

}  // namespace
}  // namespace tochki::test
