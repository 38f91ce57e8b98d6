// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// FramePacing: when the terminal is sent a frame while output goes on without
// a wait. A change waits kIntervalUs at most, counted from the first change
// since the last frame sent, so output that never pauses is still drawn once
// every 1/60 s, and output that pauses is drawn at the pause (the caller's
// business). Pure: the caller reads the clock and hands the time in.
#pragma once

#include <cstdint>

namespace tochki {

class FramePacing {
 public:
  static constexpr int64_t kIntervalUs = 1000000 / 60;

  // The screen now differs from what the terminal shows.
  void Changed(int64_t now_us) {
    if (since_us_ < 0) since_us_ = now_us;
  }
  // The terminal shows the screen again (a frame sent, or nothing differs).
  void Sent() { since_us_ = -1; }
  bool Pending() const { return since_us_ >= 0; }
  // The change has waited its time at `now_us`: send the frame.
  bool Due(int64_t now_us) const { return since_us_ >= 0 && now_us - since_us_ >= kIntervalUs; }

 private:
  int64_t since_us_ = -1;
};

}  // namespace tochki
