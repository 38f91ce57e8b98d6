// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The frames' pacing against clocks of the test's own: a change waits
// 1/60 s at most, counted from the first change since the last frame, so
// output that never pauses is still drawn at that rate, by the monotonic
// clock or, where that clock stands still, by the process's CPU time.
#include "console/frame_pacing.h"

#include <gtest/gtest.h>

namespace tochki::test {
namespace {

TEST(FramePacing, AChangeIsDueOnceItHasWaitedItsInterval) {
  FramePacing p;
  EXPECT_FALSE(p.Pending());
  EXPECT_FALSE(p.Due({1 << 30, 1 << 30}));
  p.Changed({5000, 0});
  EXPECT_TRUE(p.Pending());
  EXPECT_FALSE(p.Due({5000 + FramePacing::kIntervalUs - 1, 0}));
  EXPECT_TRUE(p.Due({5000 + FramePacing::kIntervalUs, 0}));
  // What is left of the wait, by the clock; nothing once either measure
  // says it is over.
  EXPECT_EQ(p.LeftUs({5000, 0}), FramePacing::kIntervalUs);
  EXPECT_EQ(p.LeftUs({5010, 0}), FramePacing::kIntervalUs - 10);
  EXPECT_EQ(p.LeftUs({5010, FramePacing::kIntervalUs}), 0);
  EXPECT_EQ(p.LeftUs({5000 + FramePacing::kIntervalUs, 0}), 0);
  p.Sent();
  EXPECT_EQ(p.LeftUs({5000, 0}), 0);
  EXPECT_FALSE(p.Pending());
  EXPECT_FALSE(p.Due({1 << 30, 1 << 30}));
}

// A clock that never moves (faketime's frozen one): the CPU time the output
// takes decides, so the frame is still due once the output has run 1/60 s.
TEST(FramePacing, AClockThatNeverMovesLeavesItToTheCpuTime) {
  FramePacing p;
  constexpr int64_t kFrozen = 1767270896780000;
  p.Changed({kFrozen, 200});
  EXPECT_FALSE(p.Due({kFrozen, 200 + FramePacing::kIntervalUs - 1}));
  EXPECT_TRUE(p.Due({kFrozen, 200 + FramePacing::kIntervalUs}));
}

// Changes that follow each other closer than the interval: the first one
// counts, so the frame is due 1/60 s after it, not after the last; the same
// whichever of the two measures moves.
TEST(FramePacing, OutputThatNeverPausesIsStillDrawn) {
  for (const bool clock_moves : {true, false}) {
    FramePacing p;
    int sent = 0;
    for (int64_t t = 0; t < 1000000; t += 1000) {  // a change every millisecond for a second
      const PaceTime now = clock_moves ? PaceTime{t, t / 2} : PaceTime{0, t};
      p.Changed(now);
      if (p.Due(now)) {
        p.Sent();
        ++sent;
      }
    }
    EXPECT_GE(sent, 55) << (clock_moves ? "by the clock" : "by the CPU time");
    EXPECT_LE(sent, 60) << (clock_moves ? "by the clock" : "by the CPU time");
  }
}

}  // namespace
}  // namespace tochki::test
