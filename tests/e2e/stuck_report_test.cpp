// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run-time report on a standard output that takes nothing: a pipe that
// is full and that nobody reads. The terminal is put back before the report,
// and while the report waits the process still ends at once on a signal or a
// hang-up; when the reader drains the pipe, the report comes out whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <tuple>

#include "faults_support.h"
#include "support/eventually.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

// A pipe filled to the brim, its write end blocking again for the program.
class FullPipe {
 public:
  FullPipe() {
    if (pipe2(fds_, O_CLOEXEC) < 0) return;
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'f');
    for (size_t chunk : {block.size(), size_t{1}}) {
      ssize_t n;
      while ((n = write(fds_[1], block.data(), chunk)) > 0) filled_ += static_cast<size_t>(n);
    }
    fcntl(fds_[1], F_SETFL, 0);
  }
  ~FullPipe() {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;

  int WriteEnd() const { return fds_[1]; }
  void CloseWriteEnd() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  // Everything in the pipe, to the end of file or for at most `timeout`.
  std::string Drain(std::chrono::milliseconds timeout = 10s) {
    std::string all;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buf[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fds_[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t n = read(fds_[0], buf, sizeof buf);
      if (n <= 0) break;
      all.append(buf, static_cast<size_t>(n));
    }
    return all;
  }
  size_t Filled() const { return filled_; }

 private:
  int fds_[2] = {-1, -1};
  size_t filled_ = 0;
};

// An unreadable answer at the first prompt; returns once the terminal is put
// back and the program, still there, waits to write its report.
::testing::AssertionResult StuckInTheReport(PtyProcess& p) {
  if (auto first = WaitFirstPrompt(p); !first) return first;
  p.Type("x\r");
  if (!Eventually([&] { return SameTermios(p.TermiosBefore(), p.TermiosNow()); }))
    return ::testing::AssertionFailure() << "the terminal was not put back";
  p.Pause(100ms);
  p.WaitExit(0ms);
  if (p.Status().exited || p.Status().signal)
    return ::testing::AssertionFailure() << "ended without waiting on the full pipe";
  return ::testing::AssertionSuccess();
}

struct Ending {
  const char* name;
  int sig;  // 0: the terminal hangs up
  bool sighup_ignored;
  int code;       // the exit code, or
  int by_signal;  // the signal that ends it
};
void PrintTo(const Ending& c, std::ostream* os) {
  *os << c.name;
}

// Each ending with the clock running, and under the frozen clock the README
// runs with (the monotonic clock stands still too): no wait of the report
// needs the clock to move.
class StuckReport : public ::testing::TestWithParam<std::tuple<Ending, bool>> {};

TEST_P(StuckReport, EndsOnTheSignal) {
  const auto& [e, frozen] = GetParam();
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  FullPipe out;
  RunOptions o;
  if (frozen) o = FrozenClock(o);
  o.stdout_fd = out.WriteEnd();
  if (e.sighup_ignored) o.ignored_signals = {SIGHUP};
  PtyProcess p(o);
  out.CloseWriteEnd();
  ASSERT_TRUE(StuckInTheReport(p));
  if (e.sig) {
    p.Signal(e.sig);
  } else {
    p.CloseMaster();
  }
  ASSERT_TRUE(p.WaitExit(5s)) << "still waiting on the pipe";
  if (e.by_signal) {
    EXPECT_FALSE(p.Status().exited) << "exited with " << p.Status().code;
    EXPECT_EQ(p.Status().signal, e.by_signal);
  } else {
    EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
    EXPECT_EQ(p.Status().code, e.code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StuckReport,
    ::testing::Combine(::testing::Values(Ending{"Terminate", SIGTERM, false, 143, 0},
                                         Ending{"Interrupt", SIGINT, false, 255, 0},
                                         Ending{"HangUpSignal", SIGHUP, false, 129, 0},
                                         Ending{"Quit", SIGQUIT, false, 0, SIGQUIT},
                                         Ending{"RealTime", SIGRTMIN, false, 0, SIGRTMIN},
                                         Ending{"TerminalHangsUp", 0, false, 129, 0},
                                         Ending{"TerminalHangsUpUnderNohup", 0, true, 129, 0}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Ending, bool>>& c) {
      return std::string(std::get<0>(c.param).name) +
             (std::get<1>(c.param) ? "UnderAFrozenClock" : "");
    });

// Once the reader drains the pipe, the report follows what was in it, whole,
// and the run ends with the error's exit code.
TEST(StuckReportDrained, ComesOutWhole) {
  FullPipe out;
  RunOptions o;
  o.stdout_fd = out.WriteEnd();
  PtyProcess p(o);
  out.CloseWriteEnd();
  ASSERT_TRUE(StuckInTheReport(p));
  const std::string all = out.Drain();
  ASSERT_TRUE(p.WaitExit(5s));
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 106);
  ASSERT_GE(all.size(), out.Filled());
  EXPECT_EQ(all.substr(0, out.Filled()), std::string(out.Filled(), 'f'));
  const std::string report = all.substr(out.Filled());
  EXPECT_TRUE(IsReport(report, 106));
}

}  // namespace
}  // namespace tochki::test
