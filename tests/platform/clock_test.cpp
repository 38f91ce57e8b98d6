// SPDX-License-Identifier: MIT
// The clock: the local time of day, each field in its range.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace tochki::test {
namespace {

TEST(Clock, TimeOfDayInRange) {
  const TimeOfDay t = ReadTimeOfDay();
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_GE(t.minute, 0);
  EXPECT_LE(t.minute, 59);
  EXPECT_GE(t.second, 0);
  EXPECT_LE(t.second, 60);
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LE(t.hundredths, 99);
}

}  // namespace
}  // namespace tochki::test
