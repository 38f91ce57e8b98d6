// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run-time report has nowhere to go: standard output closed, a full
// disk, a pipe nobody reads. The run still ends with the error's exit code
// and the terminal put back, and the report does not turn up on the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "faults_support.h"

namespace tochki::test {
namespace {

enum class Stdout { kClosed, kFull, kPipeWithoutReader };

struct StdoutCase {
  const char* name;
  Stdout out;
};
void PrintTo(const StdoutCase& c, std::ostream* os) {
  *os << c.name;
}

// Standard output as the case says; the test's own copy of a descriptor is
// closed once the program has it.
class StdoutFor {
 public:
  explicit StdoutFor(Stdout kind) {
    if (kind == Stdout::kClosed) {
      closed_ = true;
    } else if (kind == Stdout::kFull) {
      fd_ = open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else {
      int p[2];
      if (pipe2(p, O_CLOEXEC) == 0) {
        close(p[0]);
        fd_ = p[1];
      }
    }
  }
  ~StdoutFor() {
    if (fd_ >= 0) close(fd_);
  }
  StdoutFor(const StdoutFor&) = delete;
  StdoutFor& operator=(const StdoutFor&) = delete;
  // No frozen clock: its preloaded library takes a low descriptor of its own.
  RunOptions Options() const {
    RunOptions o;
    o.stdout_fd = fd_;
    o.stdout_closed = closed_;
    return o;
  }

 private:
  int fd_ = -1;
  bool closed_ = false;
};

class FaultStdout : public ::testing::TestWithParam<StdoutCase> {};

// An unreadable answer (106), and a Real overflow in the classification
// (205, whatever the clock: a side of 1.5e38 overflows at the first draw
// above about 0.756), with the dialogue's screen left as it was.
TEST_P(FaultStdout, RunTimeStopKeepsItsExitCode) {
  struct Stop {
    std::string typed;
    int code;
    std::vector<std::string> rows;
    CursorPos cursor;
  };
  const Stop stops[] = {
      {"1\rx\r", 106, {kHeading, kPromptX + "1", kPromptY + "x"}, {1, 4}},
      {"0\r0\r0\r1.5e38\r1000\r",
       205,
       {kHeading, kPromptX + "0", kPromptY + "0", kPromptR + "0", kPromptA + "1.5e38",
        kPromptN + "1000"},
       {1, 7}},
  };
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.code);
    StdoutFor out(GetParam().out);
    PtyProcess p(out.Options());
    ASSERT_TRUE(WaitFirstPrompt(p));
    p.Type(s.typed);
    ASSERT_TRUE(p.WaitExit(5s)) << p.View().Dump();
    EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
    EXPECT_EQ(p.Status().code, s.code);
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    EXPECT_TRUE(ScreenIs(p.View(), s.rows, s.cursor));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultStdout,
    ::testing::Values(StdoutCase{"Closed", Stdout::kClosed}, StdoutCase{"DiskFull", Stdout::kFull},
                      StdoutCase{"PipeWithoutReader", Stdout::kPipeWithoutReader}),
    [](const ::testing::TestParamInfo<StdoutCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tochki::test
