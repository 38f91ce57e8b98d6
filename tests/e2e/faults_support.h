// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Shared by the fault tests: one whole run of 1000 points (the answers, the
// bytes that drive it, the screens it must show at its waits) and every
// screen it shows on its way.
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
  static const WholeRun kRun;
  return kRun;
}

inline RunOptions FrozenClock(RunOptions o = {}) {
  o.faketime = kFrozenClock;
  return o;
}

// Waits for the first prompt of the dialogue.
inline ::testing::AssertionResult WaitFirstPrompt(PtyProcess& p) {
  if (p.WaitForCursor(23, 2) && p.View().RowTrimmed(2) == "X центра окружности :")
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no first prompt:\n" << p.View().Dump();
}

// The terminal shows the model's screen, cell by cell.
inline ::testing::AssertionResult Shows(PtyProcess& p, const ScreenModel& m,
                                        std::chrono::milliseconds timeout = 10s) {
  return WaitScreen(p, m, timeout);
}

// The screens the whole run shows, one after each piece of output (a
// write, a clear, the echo of a key), in order, each with the count of the
// script's bytes taken when it shows. Frames go to the terminal only at
// waits, every 1/60 s and at the end, so what the terminal shows at any
// moment is one of these, and after a way out at once, the one the run had
// come to.
struct RunStep {
  size_t typed;
  std::vector<std::string> rows;
  CursorPos cursor;
};

// `reply` is typed at every pause.
inline std::vector<RunStep> BuildRunSteps(const std::string& reply) {
  const WholeRun& run = TheRun();
  std::vector<RunStep> out;
  ScreenModel m(80, 25);
  size_t typed = 0;
  auto shown = [&] { out.push_back({typed, m.Rows(), CursorOf(m)}); };
  auto type_line = [&](const std::string& line) {
    for (char c : line) {
      ++typed;
      m.Put(std::string(1, c));
      shown();
    }
    ++typed;
    m.LineEnd();
    shown();
  };
  auto write_line = [&](const std::string& text) {
    m.WriteLine(text);
    shown();
  };
  write_line(kHeading);
  const std::string prompts[] = {kPromptX, kPromptY, kPromptR, kPromptA, kPromptN};
  for (size_t k = 0; k < 5; ++k) {
    m.Put(prompts[k]);
    shown();
    type_line(run.answers[k]);
  }
  m.ClrScr();
  shown();
  for (const std::string& line : kMenuLines) write_line(line);
  type_line("3");
  const RefRun points = ModelRun(run.inputs, WholeRun::kCount);
  for (int i = 1; i <= WholeRun::kCount; ++i) {
    if (i % 20 == 1) {
      m.ClrScr();
      shown();
      write_line(kHeader);
    }
    write_line(RowText(i, points.points.at(static_cast<size_t>(i - 1))));
    if (i % 20 == 0) {
      write_line("");
      write_line("");
      write_line(kPageEnd);
      type_line(reply);
    }
  }
  return out;
}

inline const std::vector<RunStep>& RunSteps() {
  static const std::vector<RunStep> kSteps = BuildRunSteps("");
  return kSteps;
}

// The terminal shows one of the run's screens from the one it waits at with
// `from` bytes of the script taken up to the one it waits at with `to` taken.
inline ::testing::AssertionResult ShowsAStepOfTheRun(
    const TermView& v, size_t from, size_t to, const std::vector<RunStep>& steps = RunSteps()) {
  size_t first = 0, last = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].typed <= from) first = k;
    if (steps[k].typed <= to) last = k;
  }
  for (size_t k = first; k <= last; ++k)
    if (ScreenIs(v, steps[k].rows, steps[k].cursor)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not a screen of the run between " << from << " and " << to << " bytes typed:\n"
         << v.Dump();
}

}  // namespace tochki::test
