// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A job that is not in the foreground of its terminal and cannot be stopped
// to wait for it: its process group orphaned (as "( (sleep 1; tochki) & )"
// from a shell leaves it), or SIGTTIN ignored. It never touches the
// terminal: the modes stay, nothing is written to it, one line on standard
// error and exit code 1.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faults_support.h"
#include "support/own_command_line.h"

namespace tochki::test {
namespace {

// ---- the starter -------------------------------------------------------------
//
// The test binary started again in the program's place, with
// TOCHKI_E2E_BACKGROUND set. It leads the terminal's session and gives the
// terminal's foreground to a process group of its own making (a job that
// only waits), then starts the program out of the foreground:
//   orphan   the starter becomes the program: a session leader whose parent
//            (the test) is outside the session, so its process group is an
//            orphaned one, which the kernel never stops for the terminal
//   no-ttin  the program in a group of its own, not orphaned, started with
//            SIGTTIN ignored; the starter ends with its exit code
//   ttin-held  the same with SIGTTIN held (blocked) instead
//   orphan-later  as orphan, but the program starts in the foreground; the
//            other job takes the foreground from it on a SIGUSR1 from the
//            test, and continues the program out of it with a SIGCONT

// The other job in orphan-later: waits for the test's SIGUSR1 (held since
// before the fork), takes the terminal's foreground from the background
// (SIGTTOU ignored lets it), continues the program there.
void TakeForegroundOnSignal(int tty) {
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  int sig = 0;
  sigwait(&usr1, &sig);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(tty, getpgrp());
  kill(getppid(), SIGCONT);
}

[[noreturn]] void Starter(const std::string& mode, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const bool later = mode == "orphan-later";
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) _exit(125);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);
  const pid_t fg = fork();
  if (fg == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    if (later) TakeForegroundOnSignal(tty);
    for (;;) pause();
  }
  sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
  setpgid(fg, fg);
  if (!later) tcsetpgrp(tty, fg);
  close(tty);
  const bool own_group = mode == "no-ttin" || mode == "ttin-held";
  if (!own_group) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  const pid_t program = fork();
  if (program == 0) {
    setpgid(0, 0);
    if (mode == "no-ttin") {
      signal(SIGTTIN, SIG_IGN);
    } else {
      sigset_t ttin;
      sigemptyset(&ttin);
      sigaddset(&ttin, SIGTTIN);
      sigprocmask(SIG_BLOCK, &ttin, nullptr);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(program, program);
  int st = 0;
  while (waitpid(program, &st, 0) < 0) {
  }
  kill(fg, SIGKILL);
  _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
}

// Before any test runs: in the starter's role, start the program.
[[maybe_unused]] const bool kStarterRole = [] {
  const char* mode = std::getenv("TOCHKI_E2E_BACKGROUND");
  if (mode == nullptr) return false;
  std::vector<std::string> args = OwnCommandLine();
  args.erase(args.begin());  // the test binary itself
  Starter(mode, args);
}();

RunOptions Started(const char* mode) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = '\0';
  RunOptions o;
  o.wrapper = {self};
  o.env.emplace_back("TOCHKI_E2E_BACKGROUND", mode);
  return o;
}

class Unstoppable : public ::testing::TestWithParam<const char*> {};

TEST_P(Unstoppable, LeavesTheTerminalAloneAndSaysWhy) {
  PtyProcess p(Started(GetParam()));
  ASSERT_TRUE(p.WaitExit(10s)) << "still running";
  p.Pause(50ms);  // anything it might still have sent to the terminal
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 1);
  EXPECT_EQ(p.Output(), "") << "wrote to the terminal";
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(p.StdoutBytes(), "");
  const std::string err = p.StderrBytes();
  EXPECT_TRUE(err.starts_with("tochki: ") && err.find('\n') == err.size() - 1) << err;
  EXPECT_NE(err.find("foreground"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Faults, Unstoppable, ::testing::Values("orphan", "no-ttin", "ttin-held"),
                         [](const ::testing::TestParamInfo<const char*>& c) {
                           const std::string mode = c.param;
                           return mode == "orphan"    ? "OrphanedGroup"
                                  : mode == "no-ttin" ? "TerminalInputIgnored"
                                                      : "TerminalInputHeld";
                         });

// The process whose parent is `parent`, or -1.
pid_t ChildOf(pid_t parent) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* e = readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command name may hold blanks and ")".
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) {
      found = static_cast<pid_t>(std::atoi(e->d_name));
      break;
    }
  }
  closedir(proc);
  return found;
}

// Continued out of the foreground in the middle of a run, in an orphaned
// process group: it cannot stop to wait, so it draws nothing more, puts
// back the modes it had set, says why and exits with 1.
TEST(UnstoppableLater, ContinuedOutOfTheForegroundDrawsNothingMore) {
  PtyProcess p(Started("orphan-later"));
  ASSERT_TRUE(WaitFirstPrompt(p));
  ASSERT_TRUE(IsRaw(p.TermiosNow()));
  const size_t shown = p.Output().size();
  const pid_t other_job = ChildOf(p.Pid());
  ASSERT_GT(other_job, 0);
  kill(other_job, SIGUSR1);
  ASSERT_TRUE(p.WaitExit(10s)) << "still running:\n" << p.View().Dump();
  p.Pause(50ms);
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 1);
  EXPECT_EQ(p.Output().size(), shown) << "drew out of the foreground";
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  const std::string err = p.StderrBytes();
  EXPECT_TRUE(err.starts_with("tochki: ") && err.find('\n') == err.size() - 1) << err;
  EXPECT_NE(err.find("foreground"), std::string::npos) << err;
}

}  // namespace
}  // namespace tochki::test
