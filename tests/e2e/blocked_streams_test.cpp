// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Output that waits: a FIFO with no reader yet, a FIFO whose reader never
// reads, a terminal that takes nothing. The wait is never silent nor deaf:
// a FIFO with no reader is said once on standard error, and Ctrl-C ends
// the run at once with 255 and the terminal put back, whatever it waits on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "batch_process.h"
#include "faults_support.h"
#include "support/eventually.h"

namespace tochki::test {
namespace {

using namespace std::chrono_literals;

// A FIFO with no reader: the program says so and waits, the terminal as it
// was (cooked: Ctrl-C is the terminal's SIGINT), and Ctrl-C ends it with 255.
// Once a reader comes the run starts, the wait said only once.
TEST(E2eBlockedStreams, AFifoWithNoReaderIsSaidAndCtrlCEndsTheWait) {
  TempFolder f;
  const std::string fifo = f / "points";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string said = "tochki: waiting for a reader of '" + fifo + "'\n";
  {
    PtyProcess p({.args = {"--csv", fifo}});
    ASSERT_TRUE(Eventually([&] { return p.StderrBytes() == said; })) << p.StderrBytes();
    p.Pause(50ms);
    EXPECT_EQ(p.View().RowTrimmed(1), "");
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    p.Type("\x03");
    ASSERT_TRUE(p.WaitExit(5s));
    EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
    EXPECT_EQ(p.Status().code, 255);
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  }
  PtyProcess p({.args = {"--csv", fifo}});
  ASSERT_TRUE(Eventually([&] { return p.StderrBytes() == said; })) << p.StderrBytes();
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WaitFirstPrompt(p));
  p.Type("\x03");
  ASSERT_TRUE(p.WaitExit(5s));
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_EQ(p.StderrBytes(), said);
  close(reader);
}

// Ctrl-C while the terminal takes nothing (its output suspended, as a
// terminal nobody reads): the echo that waits does not make the run deaf.
// It ends with 255 within the second its last frame is given, the modes put
// back.
TEST(E2eBlockedStreams, CtrlCEndsARunWhoseTerminalTakesNothing) {
  PtyProcess p;
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.StopOutput();
  p.Type("1234");
  p.Pause(100ms);
  const auto typed = std::chrono::steady_clock::now();
  p.Type("\x03");
  ASSERT_TRUE(p.WaitExit(5s)) << "deaf to Ctrl-C while its output waits";
  EXPECT_LT(std::chrono::steady_clock::now() - typed, 3s);
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// Ctrl-C while the run writes its picture into a FIFO whose reader never
// reads (its pipe holds 4 KiB, the picture far more): the run ends at once
// with 255, the terminal put back; the CSV, a regular file, was put in
// place whole before the FIFO was written.
TEST(E2eBlockedStreams, CtrlCEndsARunWhoseFifoTakesNothing) {
  TempFolder f;
  const std::string fifo = f / "picture";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  (void)fcntl(reader, F_SETPIPE_SZ, 4096);
  const BatchResult whole = RunBatch({.args = {"--batch", "--seed", "7", "--csv", f / "batch.csv"},
                                      .input = "0\n0\n0.25\n1\n1000\n1.5\n"});
  ASSERT_EQ(whole.code, 0) << whole.err;
  PtyProcess p({.args = {"--seed", "7", "--svg", fifo, "--csv", f / "p.csv"}});
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("0\r0\r0.25\r1\r1000\r");
  // The pipe full: the run waits to write the rest.
  ASSERT_TRUE(Eventually([&] {
    int held = 0;
    return ioctl(reader, FIONREAD, &held) == 0 && held >= 4096;
  }));
  p.Pause(100ms);
  const auto typed = std::chrono::steady_clock::now();
  p.Type("\x03");
  ASSERT_TRUE(p.WaitExit(5s)) << "deaf to Ctrl-C while the FIFO waits:\n" << p.View().Dump();
  EXPECT_LT(std::chrono::steady_clock::now() - typed, 2s);
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(ReadWholeFile(f / "p.csv"), ReadWholeFile(f / "batch.csv"));
  close(reader);
}

}  // namespace
}  // namespace tochki::test
