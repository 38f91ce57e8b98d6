// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// FramePacing: when the terminal is sent a frame while output goes on without
// a wait. A change waits kIntervalUs at most, counted from the first change
// since the last frame sent, so output that never pauses is still drawn once
// every 1/60 s, and output that pauses is drawn at the pause (the caller's
// business).
//
// The wait is measured twice, on the monotonic clock and on the process's
// own CPU time, and is over once either has counted the interval. Output
// that never waits keeps the processor busy, so its CPU time grows while it
// goes on whatever the clock says: under a clock that stands still
// (faketime's, which freezes the monotonic clock too) the frames still reach
// the terminal. A process's CPU time never runs ahead of the clock, so a
// clock that moves always decides first. Pure: the caller reads both and
// hands them in.
#pragma once

#include <cstdint>

namespace tochki {

// A moment by both measures, in microseconds.
struct PaceTime {
  int64_t clock_us = 0;  // the monotonic clock
  int64_t cpu_us = 0;    // the process's CPU time
};

class FramePacing {
 public:
  static constexpr int64_t kIntervalUs = 1000000 / 60;

  // The screen now differs from what the terminal shows.
  void Changed(PaceTime now) {
    if (!pending_) since_ = now;
    pending_ = true;
  }
  // The terminal shows the screen again (a frame sent, or nothing differs).
  void Sent() { pending_ = false; }
  bool Pending() const { return pending_; }
  // What is left at `now` of the change's wait by the clock, in
  // microseconds (0 once it is over by either measure); 0 with none.
  int64_t LeftUs(PaceTime now) const {
    if (!pending_ || Due(now)) return 0;
    return kIntervalUs - (now.clock_us - since_.clock_us);
  }
  // The change has waited its time at `now`: send the frame.
  bool Due(PaceTime now) const {
    return pending_ && (now.clock_us - since_.clock_us >= kIntervalUs ||
                        now.cpu_us - since_.cpu_us >= kIntervalUs);
  }

 private:
  bool pending_ = false;
  PaceTime since_{};
};

}  // namespace tochki
