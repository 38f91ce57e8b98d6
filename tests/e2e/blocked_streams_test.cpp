// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Output that waits: a FIFO with no reader yet, a FIFO whose reader never
// reads, a terminal that takes nothing. The wait is never silent nor deaf:
// a FIFO with no reader is said once on standard error, and Ctrl-C ends
// the run at once with 255 and the terminal put back, whatever it waits on.
#include <fcntl.h>
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace tochki::test
