// Shared by the fault tests: one whole run of 1000 points (the answers, the
// bytes that drive it, the screens it must show) and the bytes the program
// sends to the terminal for it when nothing goes wrong.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_process.h"
#include "run_model.h"
#include "screen_check.h"

namespace tochki::test {

// The run: 1000 points, every one listed (choice 3), so 50 full pages, each
// closed by a pause that an empty line answers.
struct WholeRun {
  static constexpr int kCount = 1000;
  static constexpr int kPages = 50;
  const Inputs inputs{"0", "0", "0.25", "1"};
  const std::vector<std::string> answers{"0", "0", "0.25", "1", "1000"};

  // The typed bytes: the five answers, the choice, then one Enter for each
  // pause.
  static std::string Dialogue() { return "0\r0\r0.25\r1\r1000\r"; }
  static std::string UpToPause(int page) {  // through the Enter before pause `page`
    return Dialogue() + "3\r" + std::string(static_cast<size_t>(page - 1), '\r');
  }
  static std::string Script() { return UpToPause(kPages + 1); }

  WholeRun() {
    ScreenModel m = DialogueScreen(80, 25, answers);
    dialogue_end = m;
    ShowMenu(m);
    menu = m;
    m.TypeLine("3");
    const RefRun run = ModelRun(inputs, kCount);
    ListingScreens l = ExpectedListing(m, run, Matching(run, kCount, 3), kCount, "");
    pauses = l.pauses;
    end = l.end;
  }

  ScreenModel dialogue_end{80, 25};  // the five answers typed
  ScreenModel menu{80, 25};          // waiting for the choice
  std::vector<ScreenModel> pauses;   // waiting at the end of page 1, 2, ...
  ScreenModel end{80, 25};
};

inline const WholeRun& TheRun() {
  static const WholeRun run;
  return run;
}

inline RunOptions FrozenClock(RunOptions o = {}) {
  o.faketime = kFrozenClock;
  return o;
}

// Waits for the first prompt of the dialogue.
inline ::testing::AssertionResult WaitFirstPrompt(PtyProcess& p) {
  if (p.WaitForCursor(23, 2) && p.view().RowTrimmed(2) == "X центра окружности :")
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no first prompt:\n" << p.view().Dump();
}

// The terminal shows the model's screen, cell by cell.
inline ::testing::AssertionResult Shows(PtyProcess& p, const ScreenModel& m,
                                        std::chrono::milliseconds timeout = 10s) {
  return WaitScreen(p, m, timeout);
}

// Every byte the program sends to the terminal for the whole run with its
// bytes typed at once after the first prompt. The output depends only on the
// keys and their order, not on when they come, so it is the same however a
// run is paced; a run cut short sends a prefix of it.
inline const std::string& ReferenceOutput() {
  static const std::string out = [] {
    PtyProcess p(FrozenClock());
    EXPECT_TRUE(WaitFirstPrompt(p));
    p.Type(WholeRun::Script());
    EXPECT_TRUE(p.WaitExit(20s));
    EXPECT_EQ(p.status().code, 0);
    EXPECT_TRUE(ScreenIs(p.view(), TheRun().end));
    return p.output();
  }();
  return out;
}

// `out` is where the program's own bytes start in `all` (after the terminal's
// echo of keys typed before it set raw mode, which holds no ESC), then a
// prefix of the reference output.
inline ::testing::AssertionResult IsReferencePrefix(const std::string& all) {
  const size_t start = all.find('\x1b');
  const std::string out = start == std::string::npos ? "" : all.substr(start);
  const std::string& ref = ReferenceOutput();
  size_t same = 0;
  while (same < out.size() && same < ref.size() && out[same] == ref[same]) ++same;
  if (same == out.size()) return ::testing::AssertionSuccess();
  auto around = [](const std::string& s, size_t at) {
    size_t from = at < 40 ? 0 : at - 40;
    std::string r;
    for (char c : s.substr(from, 80)) {
      if (static_cast<unsigned char>(c) < 32) {
        r += "\\x" + std::to_string(static_cast<unsigned char>(c));
      } else {
        r += c;
      }
    }
    return r;
  };
  return ::testing::AssertionFailure()
         << "the output leaves the reference at byte " << same << " of " << out.size()
         << "\n got: " << around(out, same) << "\n want: " << around(ref, same);
}

}  // namespace tochki::test
