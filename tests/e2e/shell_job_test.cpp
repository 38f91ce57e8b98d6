// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program as a job of a real interactive shell (dash, which leaves the
// terminal's modes as a stopped job left them, and bash, which puts its own
// back), stopped from outside by SIGTTIN or SIGTTOU sent to its own pid: the
// terminal is put back before the stop, so the shell's prompt and what it
// runs show as on a cooked terminal, and `fg` has the run raw again and
// its screen drawn.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faults_support.h"
#include "support/eventually.h"

namespace tochki::test {
namespace {

// The program started by the shell `shell`: its pid, found as the child of
// the shell that runs the program's binary; -1 if there is none.
pid_t ProgramUnder(pid_t shell) {
  for (pid_t pid = shell + 1; pid < shell + 4096; ++pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the fields after the command's ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent != shell) continue;
    char exe[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    if (readlink(link.c_str(), exe, sizeof exe - 1) > 0 && std::string(exe) == TOCHKI_BINARY)
      return pid;
  }
  return -1;
}

// The row that is exactly `text`, or 0.
int RowIs(const TermView& v, const std::string& text) {
  for (int r = 1; r <= v.Rows(); ++r)
    if (v.RowTrimmed(r) == text) return r;
  return 0;
}

// What the shell's stty says of the modes, as one line per setting group.
bool SttySaysCooked(PtyProcess& p, const std::string& mark) {
  p.Type("stty -a; echo " + mark + "\r");
  if (!p.WaitFor([&](const TermView& v) { return RowIs(v, mark) != 0; })) return false;
  const std::string screen = p.View().Dump();
  for (const char* raw : {"-icanon", "-isig", "-opost", "-icrnl", " -echo "})
    if (screen.find(raw) != std::string::npos) return false;
  return true;
}

struct Shell {
  const char* name;
  std::vector<std::string> args;
};

struct Case {
  Shell shell;
  int sig;
};

class ShellJob : public ::testing::TestWithParam<Case> {};

TEST_P(ShellJob, StoppedFromOutsideLeavesTheTerminalCooked) {
  const Case c = GetParam();
  PtyProcess p({.binary = c.shell.args[0],
                .args = std::vector<std::string>(c.shell.args.begin() + 1, c.shell.args.end()),
                .env = {{"PS1", "sh> "}},
                .stdout_to_file = false,
                // The shell's prompt goes to standard error: the terminal's too.
                .wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"}});
  ASSERT_TRUE(p.WaitFor([](const TermView& v) { return v.RowTrimmed(1).starts_with("sh>"); }))
      << p.View().Dump();
  p.Type(std::string(TOCHKI_BINARY) + "\r");
  ASSERT_TRUE(WaitFirstPrompt(p));
  pid_t program = -1;
  ASSERT_TRUE(Eventually([&] { return (program = ProgramUnder(p.Pid())) > 0; }));
  struct Killer {
    pid_t pid;
    ~Killer() { kill(pid, SIGKILL); }
  } killer{program};
  ASSERT_TRUE(Eventually([&] { return IsRaw(p.TermiosNow()); }));

  kill(program, c.sig);
  // The shell has the terminal again: its modes as they were before the
  // program, what it runs drawn on lines of their own.
  ASSERT_TRUE(p.WaitFor([](const TermView& v) {
    return v.RowTrimmed(v.Cursor().row).starts_with("sh>") &&
           v.Dump().find("Stopped") != std::string::npos;
  })) << p.View().Dump();
  if (c.shell.name == std::string("dash")) {
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  }
  p.Type("echo one; echo two\r");
  ASSERT_TRUE(p.WaitFor([](const TermView& v) {
    const int one = RowIs(v, "one");
    return one != 0 && v.RowTrimmed(one + 1) == "two" && v.RowTrimmed(one + 2) == "sh>";
  })) << p.View().Dump();
  EXPECT_TRUE(SttySaysCooked(p, "stopped")) << p.View().Dump();

  // Back in the foreground: raw again, its screen drawn again, Ctrl-C ends it.
  p.Type("fg\r");
  ASSERT_TRUE(p.WaitFor([](const TermView& v) { return v.RowTrimmed(1) == kHeading; }))
      << p.View().Dump();
  ASSERT_TRUE(Eventually([&] { return IsRaw(p.TermiosNow()); }));
  p.Type("\x03");
  ASSERT_TRUE(Eventually([&] { return ProgramUnder(p.Pid()) < 0; }, 10s));
  ASSERT_TRUE(p.WaitFor([](const TermView& v) {
    return v.RowTrimmed(v.Cursor().row).starts_with("sh>");
  })) << p.View().Dump();
  EXPECT_TRUE(SttySaysCooked(p, "ended")) << p.View().Dump();
  p.Type("exit\r");
  EXPECT_TRUE(p.WaitExit());
}

const Shell kDash{"dash", {"/usr/bin/dash", "-i"}};
const Shell kBash{"bash", {"/usr/bin/bash", "--norc", "--noprofile", "-i"}};

INSTANTIATE_TEST_SUITE_P(Shells, ShellJob,
                         ::testing::Values(Case{kDash, SIGTTIN}, Case{kDash, SIGTTOU},
                                           Case{kBash, SIGTTIN}, Case{kBash, SIGTTOU}),
                         [](const ::testing::TestParamInfo<Case>& c) {
                           return std::string(c.param.shell.name) + "_" + sigabbrev_np(c.param.sig);
                         });

}  // namespace
}  // namespace tochki::test
