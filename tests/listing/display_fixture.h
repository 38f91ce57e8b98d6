// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The display phase on a Screen with scripted keys, no terminal: the point
// table built directly, the screen recorded at every key the phase waits for.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "listing/display.h"
#include "run/run_state.h"
#include "support/screen_texts.h"
#include "support/scripted_io.h"

namespace tochki::test {

struct Snapshot {
  std::vector<std::string> rows;  // trimmed, rows 1..Rows()
  ScreenPos cursor;
};

inline Snapshot Take(const Screen& screen) {
  Snapshot s;
  for (int r = 1; r <= screen.Rows(); ++r) s.rows.push_back(Row(screen, r));
  s.cursor = screen.Cursor();
  return s;
}

// ScriptedIo that records the screen each time a key is waited for.
class RecordingIo : public ScriptedIo {
 public:
  uint8_t WaitKey() override {
    if (screen) waits.push_back(Take(*screen));
    return ScriptedIo::WaitKey();
  }
  const Screen* screen = nullptr;
  std::vector<Snapshot> waits;
};

// The row of a point whose X and Y print exactly with printf at 4 decimals
// (whole multiples of 2^-4 well inside the range), made without the
// program's formatting.
inline std::string ExpectedRow(int i, double x, double y, int flag) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%5d%10.4f%10.4f%6d", i, x, y, flag);
  return buf;
}

// The display phase as the terminal run makes it (phases/run_phases.cpp):
// the choice read, then its pages.
inline void ChooseAndList(RunState& s, Console& con) {
  ReadChoice(s, con);
  ListPages(s, con);
}

class Listing {
 public:
  explicit Listing(int cols = 80, int rows = 25) : screen(cols, rows), con(screen, io) {
    io.screen = &screen;
    // Something on the screen before the phase, which its ClrScr must remove.
    screen.Put("left over from the dialogue\r\n");
  }

  // Entry k gets X = x(k), Y = y(k) (exact Reals) and Flag = flag(k).
  void Fill(uint16_t max, const std::function<double(int)>& x, const std::function<double(int)>& y,
            const std::function<int(int)>& flag) {
    s.max = max;
    for (uint16_t k = 1; k <= max; ++k) {
      s.Tochka[k].X = Real::FromDouble(x(k));
      s.Tochka[k].Y = Real::FromDouble(y(k));
      s.Tochka[k].Flag = static_cast<uint8_t>(flag(k));
    }
  }
  // Points 1..max at X = k/2, Y = -k/4, with the verdicts of `flag`.
  void Fill(uint16_t max, const std::function<int(int)>& flag) { Fill(max, X, Y, flag); }
  static double X(int k) { return k * 0.5; }
  static double Y(int k) { return -k * 0.25; }
  std::string RowOf(int k) const { return ExpectedRow(k, X(k), Y(k), s.Tochka[k].Flag); }

  // Types the choice line and `replies` lines for pauses, runs the phase,
  // returns the number of pauses it made (each takes one reply).
  int Run(const std::string& choice_line, int replies = 0, const std::string& reply = "\r") {
    io.Type(choice_line);
    for (int r = 0; r < replies; ++r) io.Type(reply);
    const int before = static_cast<int>(choice_line.size());
    choice_waits_ = before;
    reply_size_ = static_cast<int>(reply.size());
    ChooseAndList(s, con);
    return (io.keys_taken - before) / reply_size_;
  }
  // The screen while pause p (0-based) waited for its reply.
  const Snapshot& AtPause(int p) const {
    return io.waits.at(static_cast<size_t>(choice_waits_ + p * reply_size_));
  }

  Screen screen;
  RecordingIo io;
  Console con;
  RunState s;

 private:
  int choice_waits_ = 0;
  int reply_size_ = 1;
};

// rows[0] (UTF-8) is row `first`; every other row of the snapshot must be
// empty when `rest_empty`.
inline void ExpectRows(const Snapshot& snap, const std::vector<std::string>& rows, int first = 1,
                       bool rest_empty = true) {
  for (int r = 1; r <= static_cast<int>(snap.rows.size()); ++r) {
    const int k = r - first;
    if (k >= 0 && k < static_cast<int>(rows.size())) {
      EXPECT_EQ(ToUtf8(snap.rows[r - 1]), rows[k]) << "row " << r;
    } else if (rest_empty) {
      EXPECT_EQ(ToUtf8(snap.rows[r - 1]), "") << "row " << r;
    }
  }
}

inline void ExpectCursor(const Snapshot& snap, int col, int row) {
  EXPECT_EQ(snap.cursor.col, col);
  EXPECT_EQ(snap.cursor.row, row);
}

}  // namespace tochki::test
