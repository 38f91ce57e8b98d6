// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The row layout: four fields run together, each right-aligned, a wider text
// written whole and pushing the rest of the row to the right.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "listing/display.h"
#include "listing/format.h"
#include "real/fixed_text.h"
#include "run/run_state.h"

namespace tochki::test {
namespace {

std::string RowFor(uint16_t i, Real x, Real y, int flag) {
  RunState s;
  s.i = i;
  s.Tochka[i].X = x;
  s.Tochka[i].Y = y;
  s.Tochka[i].Flag = static_cast<uint8_t>(flag);
  BuildRow(s);
  EXPECT_EQ(std::string(s.temp.View()), std::string(5, ' ') + std::to_string(flag));
  return std::string(s.row.View());
}

TEST(DisplayRow, Layout) {
  struct Case {
    uint16_t i;
    double x, y;
    int flag;
    const char* row;
  };
  const Case cases[] = {
      {1, 0.5, 2.71828, 1, "    1    0.5000    2.7183     1"},
      {1000, 12345.6789, -3.25, 2, " 100012345.6789   -3.2500     2"},
      {20, -0.00004, 123456.789, 0, "   20   -0.0000123456.7890     0"},
      // Ten characters exactly: no blank in front, straight on from the index.
      {7, 10000, -1000, 1, "    710000.0000-1000.0000     1"},
      // Wider than the field: the rest moves right.
      {7, 100000, -10000, 2, "    7100000.0000-10000.0000     2"},
      {999, 0, -0.0000001, 0, "  999    0.0000   -0.0000     0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowFor(c.i, Real::FromDouble(c.x), Real::FromDouble(c.y), c.flag), c.row) << c.i;
  }
}

TEST(DisplayRow, LongestRowIsKeptWhole) {
  const std::string largest = "17014118346" + std::string(28, '0') + ".0000";
  const std::string row = RowFor(1000, -Real::Largest(), -Real::Largest(), 2);
  EXPECT_EQ(row, " 1000-" + largest + "-" + largest + "     2");
  EXPECT_EQ(row.size(), 101u);
}

// The row is the four fields appended one after the other, as IntToText and
// RealToText give them, for Reals of every magnitude (texts wider than
// their fields included) and every index and verdict; it holds blanks,
// digits, "-" and "." alone.
TEST(DisplayRow, IsTheFieldsAppended) {
  std::mt19937_64 rng(31);
  // Every exponent alike, or most of them at the usual magnitudes.
  auto random_real = [&rng](bool usual) {
    const int e =
        usual ? Real::kScale - 1 - static_cast<int>(rng() % 66) : static_cast<int>(rng() % 255) + 1;
    return Real::FromParts(rng() % 2 != 0, e, Real::kHidden | (rng() & (Real::kHidden - 1)));
  };
  for (int c = 0; c < 20000; ++c) {
    const auto i = static_cast<uint16_t>(rng() % 1000 + 1);
    const Real x = random_real(c % 2 == 0);
    const Real y = random_real(c % 3 == 0);
    const int flag = static_cast<int>(rng() % 3);
    ShortString want = IntToText(i, 5);
    want.Append(RealToText(x, 10, 4));
    want.Append(RealToText(y, 10, 4));
    want.Append(IntToText(flag, 6));
    const std::string row = RowFor(i, x, y, flag);
    ASSERT_EQ(row, want.View()) << c;
    // The batch run's listing appends rows as they are, as UTF-8.
    ASSERT_EQ(row.find_first_not_of(" -.0123456789"), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace tochki::test
