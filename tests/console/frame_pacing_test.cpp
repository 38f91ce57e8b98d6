// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The frames' pacing against a clock of the test's own: a change waits
// 1/60 s at most, counted from the first change since the last frame, so
// output that never pauses is still drawn at that rate.
#include "console/frame_pacing.h"

#include <gtest/gtest.h>

namespace tochki::test {
namespace {

TEST(FramePacing, AChangeIsDueOnceItHasWaitedItsInterval) {
  FramePacing p;
  EXPECT_FALSE(p.Pending());
  EXPECT_FALSE(p.Due(1 << 30));
  p.Changed(5000);
  EXPECT_TRUE(p.Pending());
  EXPECT_FALSE(p.Due(5000 + FramePacing::kIntervalUs - 1));
  EXPECT_TRUE(p.Due(5000 + FramePacing::kIntervalUs));
  p.Sent();
  EXPECT_FALSE(p.Pending());
  EXPECT_FALSE(p.Due(1 << 30));
}

// Changes that follow each other closer than the interval: the first one
// counts, so the frame is due 1/60 s after it, not after the last.
TEST(FramePacing, OutputThatNeverPausesIsStillDrawn) {
  FramePacing p;
  int sent = 0;
  for (int64_t t = 0; t < 1000000; t += 1000) {  // a change every millisecond for a second
    p.Changed(t);
    if (p.Due(t)) {
      p.Sent();
      ++sent;
    }
  }
  EXPECT_GE(sent, 55);
  EXPECT_LE(sent, 60);
}

}  // namespace
}  // namespace tochki::test
