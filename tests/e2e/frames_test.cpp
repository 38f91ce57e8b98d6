// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What reaches the terminal, and when: output nobody can see is not sent,
// and a Ctrl-C during output that never waits is still acted on at once.
// (A listing typed ahead: faults_input_test.cpp; the view that follows the
// cursor on a smaller terminal: faults_screen_test.cpp; the screen left by a
// signal or a stop: faults_signal_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "faults_support.h"

namespace tochki::test {
namespace {

// The choice 2 lists none of the 1000 points: every pass clears the screen
// and writes the header line again, a thousand times without a wait. The
// run ends on the header line alone, and the terminal is sent next to
// nothing of it: the screen after each pass is the one it already shows.
TEST(Frames, ListingThatMatchesNothingSendsNextToNothing) {
  const WholeRun& run = TheRun();
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type(WholeRun::Dialogue());
  ASSERT_TRUE(Shows(p, run.menu));
  const size_t at_menu = p.Output().size();
  p.Type("2\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), {kHeader}, {1, 2}));
  // Written straight, each pass would cost a clear (ESC [ H ESC [ 2 J) and
  // the header line with its line end.
  const size_t teletype = 1000 * (7 + kHeader.size() + 2);
  const size_t sent = p.Output().size() - at_menu;
  EXPECT_LE(sent * 20, teletype) << sent << " bytes sent";
}

// A Ctrl-C typed right behind a listing typed ahead: the break is noticed at
// the next piece of output or key, not at the next frame, so the run ends
// with 255 long before the listing's end, "^C" on the row above the cursor,
// and the keys still typed ahead discarded.
TEST(Frames, CtrlCDuringOutputThatNeverWaitsActsAtOnce) {
  const WholeRun& run = TheRun();
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type(WholeRun::Dialogue());
  ASSERT_TRUE(Shows(p, run.menu));
  // One write: the Ctrl-C is in the type-ahead behind the listing's keys
  // before the program reads any of them, however fast it goes through the
  // pages (typed apart, a fast build could end the listing first).
  p.Type("3\r" + std::string(WholeRun::kPages, '\r') + "\x03");
  ASSERT_TRUE(p.WaitExit(2s));
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  const CursorPos at = p.View().Cursor();
  EXPECT_EQ(at.col, 1);
  ASSERT_GE(at.row, 2);
  EXPECT_EQ(p.View().RowTrimmed(at.row - 1), "^C") << p.View().Dump();
  EXPECT_FALSE(ScreenIs(p.View(), run.end));
}

// A signal that ends the run while pages go by without a wait (each pause
// answered ahead with a long line): its handler finishes the frame under
// way, so the terminal is left on the screen the run had come to, not on the
// last one it was sent. The program's clock is the test's and stands still,
// so nothing of the listing is sent while it goes on, and the run is held in
// the middle of it (at a reading of that clock, some pages in) when the
// signal comes: there is always a frame under way then.
TEST(Frames, SignalDuringOutputLeavesTheScreenTheRunHadComeTo) {
  const std::string reply(100, 'x');
  const std::vector<RunStep> steps = BuildRunSteps(reply);
  std::string pages = "3\r";
  for (int page = 1; page <= WholeRun::kPages; ++page) pages += reply + "\r";
  const size_t typed = WholeRun::Dialogue().size() + pages.size();
  PtyProcess p(FrozenClock({.test_clock = true}));
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type(WholeRun::Dialogue());
  ASSERT_TRUE(Shows(p, TheRun().menu));
  p.HoldClockAfter(400);
  p.Type(pages);
  ASSERT_TRUE(p.WaitClockHeld()) << p.View().Dump();
  p.Pause(20ms);  // all it wrote before it was held read
  std::vector<std::string> before;
  for (int r = 1; r <= p.View().Rows(); ++r) before.push_back(p.View().RowTrimmed(r));
  const CursorPos cursor_before = p.View().Cursor();
  p.Signal(SIGTERM);
  ASSERT_TRUE(p.WaitExit(5s));
  EXPECT_EQ(p.Status().code, 143);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_TRUE(ShowsAStepOfTheRun(p.View(), 0, typed, steps));
  EXPECT_FALSE(ScreenIs(p.View(), before, cursor_before)) << "no frame under way was finished";
  EXPECT_FALSE(ScreenIs(p.View(), TheRun().end)) << "the run was not held in the listing";
}

// A terminal that takes nothing more (its output suspended) while a frame is
// under way: a SIGTERM still ends the run, its handler waiting a second at
// most for the frame before it puts the modes back, with the clock running
// and under the README's frozen clock alike (a wait that runs its course
// is over whatever the clock says).
TEST(Frames, SignalWhileTheTerminalTakesNothingEndsWithinASecond) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "under a frozen clock" : "with the clock running");
    PtyProcess p(frozen ? FrozenClock() : RunOptions{});
    ASSERT_TRUE(WaitFirstPrompt(p));
    p.StopOutput();
    // The echo's frame cannot be written: the program waits for the
    // terminal to take it.
    ASSERT_TRUE(p.TypeAndWaitRead("1"));
    p.Pause(50ms);
    const auto sent = std::chrono::steady_clock::now();
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.WaitExit(5s)) << "still waiting for the terminal";
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(p.Status().code, 143);
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    EXPECT_GE(took, 900ms) << "the frame was not waited for";
  }
}

// Resizes at the listing's pause go through the frames' pacing. A storm of
// SIGWINCH sent by kill() that leaves the size as it is sends nothing at
// all (nothing on the screen differs); one that changes the size back and
// forth draws at most 60 frames a second, and the screen is the page again
// at the end, under a running clock and a frozen one alike.
TEST(Frames, AResizeStormIsPacedAndSendsOnlyWhatDiffers) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen clock" : "running clock");
    PtyProcess p(frozen ? FrozenClock() : RunOptions{});
    ASSERT_TRUE(WaitFirstPrompt(p));
    p.Type(WholeRun::UpToPause(1));
    ASSERT_TRUE(p.WaitFor([](const TermView& v) { return v.RowTrimmed(1) == kHeader; }));
    p.Pause(200ms);
    std::vector<std::string> page;
    for (int r = 1; r <= 25; ++r) page.push_back(p.View().RowTrimmed(r));
    const size_t before = p.Output().size();
    for (int k = 0; k < 300; ++k) {
      p.Signal(SIGWINCH);
      p.Pause(2ms);
    }
    p.Pause(200ms);
    EXPECT_EQ(p.Output().size(), before) << "sent for resizes that changed nothing";

    const size_t at_storm = p.Output().size();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < 120; ++k) {
      p.Resize(k % 2 == 0 ? 81 : 80, 25);
      p.Pause(5ms);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    p.Pause(200ms);
    const std::string storm = p.Output().substr(at_storm);
    size_t frames = 0;
    for (size_t at = storm.find("\x1b[2J"); at != std::string::npos;
         at = storm.find("\x1b[2J", at + 1)) {
      ++frames;
    }
    EXPECT_GE(frames, 1u);
    EXPECT_LE(static_cast<double>(frames), seconds * 60 + 2) << frames << " in " << seconds << " s";
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.View().RowTrimmed(r), page[r - 1]) << "row " << r;

    // Smaller and back at once, before the program looks: the size it finds
    // is the one it had, but the terminal lost rows and columns meanwhile,
    // and its own SIGWINCH has the screen drawn whole again.
    for (int k = 0; k < 10; ++k) {
      p.Resize(60, 20);
      p.Resize(80, 25);
      p.Pause(60ms);
      for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(p.View().RowTrimmed(r), page[r - 1]) << "row " << r << " after " << k;
      }
    }
    p.Type("\x03");
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 255);
  }
}

}  // namespace
}  // namespace tochki::test
