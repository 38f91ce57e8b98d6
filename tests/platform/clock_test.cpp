// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The clocks: the time of day a run's seed is made of, read under
// libfaketime at known moments (the fields of the local time in two time
// zones, the hundredths from the nanoseconds); and the monotonic clock, in
// microseconds, which never goes back.
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tochki::test {
namespace {

// In the child that the test below starts under libfaketime: the reading,
// on standard output, before any test runs, and nothing else.
const bool kIsClockChild = [] {
  if (std::getenv("TOCHKI_CLOCK_CHILD") == nullptr) return false;
  const TimeOfDay t = ReadTimeOfDay();
  std::printf("<%d %d %d %d>\n", t.hour, t.minute, t.second, t.hundredths);
  std::fflush(stdout);
  _exit(0);
}();

// This test binary again, at the moment `faketime` in the time zone `tz`:
// the time of day it read.
std::string TimeOfDayAt(const std::string& faketime, const std::string& tz) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* o = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + o;
    std::vector<std::string> env{"TOCHKI_CLOCK_CHILD=1",
                                 "FAKETIME=" + faketime,
                                 std::string("LD_PRELOAD=") + TOCHKI_FAKETIME_LIB,
                                 "FAKETIME_DONT_FAKE_MONOTONIC=1",
                                 "TZ=" + tz,
                                 asan};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    execve(self, argv, envp.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const size_t open = text.find('<'), close_at = text.find(">\n", open);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || open == std::string::npos ||
      close_at == std::string::npos)
    return "child failed: " + text;
  return text.substr(open + 1, close_at - open - 1);
}

TEST(Clock, FrozenTimeOfDay) {
  // libfaketime sets the local time: in a zone three hours east of UTC the
  // clock still reads 12:34, where the time in UTC would be 09:34.
  EXPECT_EQ(TimeOfDayAt("2026-01-01 12:34:56.78", "UTC0"), "12 34 56 78");
  EXPECT_EQ(TimeOfDayAt("2026-01-01 12:34:56.78", "EAST-3"), "12 34 56 78");
  // The hundredths are the nanoseconds / 10^7, cut, never rounded.
  EXPECT_EQ(TimeOfDayAt("2026-06-30 23:59:59.999", "UTC0"), "23 59 59 99");
  EXPECT_EQ(TimeOfDayAt("2026-06-30 00:00:00.009", "UTC0"), "0 0 0 0");
}

TEST(Clock, MonotonicMovesOnWithTheRealClock) {
  const int64_t a = MonotonicUs();
  usleep(20000);
  const int64_t b = MonotonicUs();
  EXPECT_GE(b - a, 20000);
  EXPECT_GE(MonotonicUs(), b);
}

}  // namespace
}  // namespace tochki::test
