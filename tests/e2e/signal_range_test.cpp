// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Every signal the system has, sent from outside at three moments of a run:
// at a prompt, while answers are being typed, while a page is drawn. A signal
// whose default would end a process ends the run by that same signal, with
// the terminal's settings put back; the signals the program gives a meaning
// of its own end it with their exit codes; a signal whose default is to be
// ignored leaves the run going. And a real stack overflow, in a build with a
// test hook, still puts the terminal back before the process dies, as does a
// signal that lands in the middle of an allocation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "faults_support.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

// What the system does with a signal nobody handles, found by trying it on a
// child of the test.
enum class Default { kEnds, kIgnored, kStops };

Default DefaultAction(int sig) {
  const pid_t child = fork();
  if (child == 0) {
    signal(sig, SIG_DFL);  // refused for the C library's own signals, which are default anyway
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    syscall(SYS_tgkill, getpid(), gettid(), sig);
    _exit(0);
  }
  int st = 0;
  waitpid(child, &st, WUNTRACED);
  if (WIFSTOPPED(st)) {
    kill(child, SIGKILL);
    waitpid(child, &st, 0);
    return Default::kStops;
  }
  return WIFSIGNALED(st) && WTERMSIG(st) == sig ? Default::kEnds : Default::kIgnored;
}

// Every signal from 1 to the last real-time one that a program can catch and
// that does not stop a process by default (the stops are the job-control
// tests' part), the numbers the C library keeps for its threads (between the
// classic signals and SIGRTMIN, which kill -l does not list) among them.
std::vector<int> CatchableSignals() {
  std::vector<int> out;
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    if (DefaultAction(sig) != Default::kStops) out.push_back(sig);
  }
  return out;
}

std::string SignalName(int sig) {
  if (sig >= SIGRTMIN) return "RTMIN_" + std::to_string(sig - SIGRTMIN);
  const char* abbrev = sigabbrev_np(sig);
  return abbrev ? abbrev : "SIG" + std::to_string(sig);
}

// How the run must end, or that it must go on.
struct Outcome {
  enum class Kind { kByTheSignal, kExitCode, kGoesOn } kind;
  int code = 0;
};

Outcome Expected(int sig) {
  switch (sig) {
    case SIGINT:
      return {Outcome::Kind::kExitCode, 255};
    case SIGTERM:
    case SIGHUP:
      return {Outcome::Kind::kExitCode, 128 + sig};
    case SIGFPE:  // the processor's divide error: a run-time stop
      return {Outcome::Kind::kExitCode, 200};
    case SIGPIPE:  // ignored, so that a closed standard output cannot take the exit code
    case SIGXFSZ:  // ignored, so that a file-size limit is a write error like a full disk
      return {Outcome::Kind::kGoesOn};
    default:
      break;
  }
  if (DefaultAction(sig) == Default::kIgnored) return {Outcome::Kind::kGoesOn};
  return {Outcome::Kind::kByTheSignal};
}

enum class Moment { kPrompt, kTyping, kPage };

const char* MomentName(Moment m) {
  return m == Moment::kPrompt ? "at a prompt" : m == Moment::kTyping ? "while typing" : "in a page";
}

// Brings a fresh run to the moment, the terminal in raw mode.
::testing::AssertionResult Reach(PtyProcess& p, Moment m) {
  if (auto first = WaitFirstPrompt(p); !first) return first;
  switch (m) {
    case Moment::kPrompt:
      break;
    case Moment::kTyping:
      p.Type("0\r0\r0.2");  // the signal follows before the program has echoed it all
      break;
    case Moment::kPage:
      p.Type(WholeRun::UpToPause(30));
      if (!p.WaitFor([](const TermView& v) { return v.RowTrimmed(1) == kHeader; }))
        return ::testing::AssertionFailure() << "no listing:\n" << p.View().Dump();
      break;
  }
  if (!IsRaw(p.TermiosNow())) return ::testing::AssertionFailure() << "not in raw mode";
  return ::testing::AssertionSuccess();
}

// No core files from the signals that dump one.
void NoCoreFiles() {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

class SignalRange : public ::testing::TestWithParam<int> {};

TEST_P(SignalRange, EndsTheRunWithTheTerminalPutBack) {
  NoCoreFiles();
  const int sig = GetParam();
  const Outcome want = Expected(sig);
  for (Moment m : {Moment::kPrompt, Moment::kTyping, Moment::kPage}) {
    SCOPED_TRACE(MomentName(m));
    PtyProcess p;
    ASSERT_TRUE(Reach(p, m));
    p.Signal(sig);
    if (want.kind == Outcome::Kind::kGoesOn) {
      EXPECT_FALSE(p.WaitExit(100ms)) << "ended by a signal that leaves the run going";
      EXPECT_TRUE(IsRaw(p.TermiosNow()));
      p.Type("\x03");  // Ctrl-Break: the run was still listening
    }
    ASSERT_TRUE(p.WaitExit(10s)) << "still running:\n" << p.View().Dump();
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    switch (want.kind) {
      case Outcome::Kind::kByTheSignal:
        EXPECT_FALSE(p.Status().exited) << "exited with " << p.Status().code;
        EXPECT_EQ(p.Status().signal, sig);
        EXPECT_EQ(p.StdoutBytes(), "");
        break;
      case Outcome::Kind::kExitCode:
        EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
        EXPECT_EQ(p.Status().code, want.code);
        if (want.code == 200) {
          EXPECT_TRUE(IsReport(p.StdoutBytes(), 200));
        } else {
          EXPECT_EQ(p.StdoutBytes(), "");
        }
        break;
      case Outcome::Kind::kGoesOn:
        EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
        EXPECT_EQ(p.Status().code, 255);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SignalRange, ::testing::ValuesIn(CatchableSignals()),
                         [](const ::testing::TestParamInfo<int>& c) {
                           return SignalName(c.param);
                         });

// ---- a real stack overflow ----------------------------------------------------

// The tests' build of the program (its entry: tests/e2e/hooked/main.cpp)
// sets raw mode and, with TOCHKI_TEST_STACK_OVERFLOW set, overflows its
// stack at the first key; the program users get has no such hook.
TEST(FaultCrash, StackOverflowPutsTheTerminalBack) {
  NoCoreFiles();
  RunOptions o;
  o.binary = TOCHKI_HOOKED_BINARY;
  o.env.emplace_back("TOCHKI_TEST_STACK_OVERFLOW", "1");
  PtyProcess p(o);
  ASSERT_TRUE(p.WaitFor([&](const TermView&) { return IsRaw(p.TermiosNow()); }));
  p.Type("1");
  ASSERT_TRUE(p.WaitExit(10s)) << "still running:\n" << p.View().Dump();
  EXPECT_FALSE(p.Status().exited) << "exited with " << p.Status().code;
  EXPECT_EQ(p.Status().signal, SIGSEGV);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// ---- a signal in the middle of an allocation ---------------------------------

// The tests' build of the program, with TOCHKI_TEST_ALLOCATE set, does
// nothing but allocate and free memory once the terminal is raw, so the
// signals land inside the allocator, where a handler that allocated, or
// called something that does, would wait for its lock for ever. Each run
// ends at once as the signal says, with the terminal put back.
TEST(SignalInAllocation, EndsTheRunAtOnce) {
  NoCoreFiles();
  struct Case {
    int sig;
    int code;  // the exit code, or -1: ended by the signal itself
  };
  for (const Case c : {Case{SIGINT, 255}, Case{SIGTERM, 128 + SIGTERM}, Case{SIGFPE, 200},
                       Case{SIGRTMIN, -1}, Case{SIGSEGV, -1}}) {
    for (int k = 0; k < 20; ++k) {
      SCOPED_TRACE(SignalName(c.sig) + " run " + std::to_string(k));
      RunOptions o;
      o.binary = TOCHKI_HOOKED_BINARY;
      o.env.emplace_back("TOCHKI_TEST_ALLOCATE", "1");
      PtyProcess p(o);
      ASSERT_TRUE(p.WaitFor([&](const TermView&) { return IsRaw(p.TermiosNow()); }));
      p.Pause(std::chrono::milliseconds(2 * k));
      p.Signal(c.sig);
      ASSERT_TRUE(p.WaitExit(5s)) << "still running";
      if (c.code < 0) {
        EXPECT_EQ(p.Status().signal, c.sig);
      } else {
        EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
        EXPECT_EQ(p.Status().code, c.code);
      }
      EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    }
  }
}

}  // namespace
}  // namespace tochki::test
