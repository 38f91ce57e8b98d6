// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ScriptedIo: a ConsoleIo for unit tests, with no terminal.
//
//   ScriptedIo io;
//   io.Type("3 4\r");          // key codes, one per byte (code page 866 bytes)
//   io.Type(cp866::Text("да\r").View());
//   io.AddBreak();             // a Ctrl-C typed after the keys before it
//   Screen screen(80, 25);
//   Console con(screen, io);
//   Real x = con.ReadReal();
//   EXPECT_EQ(Row(screen, 1), "3 4");
//
// WaitKey() hands out the scripted keys in order; when none is left it
// throws ScriptEnded (the console would wait for a key here), so a test can
// check that a read waits. A break marker stands for a Ctrl-C typed while
// the console waits for a key: WaitKey() reaching it makes a break pending
// and returns key 0 (the key a Ctrl-Break leaves), which the console's
// PollBreak then acts on. BreakNow() makes a break pending at once (a break
// during output or computation). DiscardTypeAhead() drops the rest of the
// script.
// Show() counts frames and takes the screen's changes (scrolls, clears and
// beeps are summed up); on_show, if set, runs on each Show (a death test can
// print the screen to stderr there).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "base/cp866.h"
#include "console/console_io.h"
#include "console/screen.h"

namespace tochki::test {

struct ScriptEnded {};

class ScriptedIo : public ConsoleIo {
 public:
  void Type(std::string_view keys) {
    for (char c : keys) script_.push_back(static_cast<uint8_t>(c));
  }
  void AddKey(uint8_t code) { script_.push_back(code); }
  void AddBreak() { script_.push_back(kBreakMark); }
  void BreakNow() { break_pending_ = true; }

  uint8_t WaitKey() override {
    if (script_.empty()) throw ScriptEnded{};
    int code = script_.front();
    script_.pop_front();
    ++keys_taken;
    if (code == kBreakMark) {
      break_pending_ = true;
      return 0;
    }
    return static_cast<uint8_t>(code);
  }
  bool PollBreakKey() override {
    bool pending = break_pending_;
    break_pending_ = false;
    return pending;
  }
  void DiscardTypeAhead() override {
    discarded += static_cast<int>(script_.size());
    script_.clear();
  }
  void Show(Screen& screen) override {
    ++shows;
    ScreenChanges c = screen.TakeChanges();
    clears += c.cleared ? 1 : 0;
    scrolls += c.scrolls;
    beeps += c.beeps;
    if (on_show) on_show(screen);
  }

  int KeysLeft() const { return static_cast<int>(script_.size()); }

  int keys_taken = 0;
  int shows = 0;
  int clears = 0;
  int scrolls = 0;
  int beeps = 0;
  int discarded = 0;
  std::function<void(Screen&)> on_show;

 private:
  static constexpr int kBreakMark = -1;

  std::deque<int> script_;
  bool break_pending_ = false;
};

// One row's bytes without its trailing blanks.
inline std::string Row(const Screen& screen, int row) {
  std::string s = screen.RowBytes(row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Code page 866 bytes as UTF-8, for readable failure messages.
using cp866::ToUtf8;

}  // namespace tochki::test
