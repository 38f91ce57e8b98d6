// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The clocks: the time of day a run's seed is made of, read under
// libfaketime at known moments (the fields of the local time in two time
// zones, the hundredths from the nanoseconds); the monotonic clock, in
// microseconds, which never goes back; and, under a frozen clock as the
// README's session has it, the process's CPU time, which the frames' pacing
// falls back on, still moving while the monotonic clock stands still.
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

// In the child that the tests below start under libfaketime: the reading,
// on standard output, before any test runs, and nothing else; then whether
// the monotonic clock and the CPU time moved over some work.
const bool kIsClockChild = [] {
  if (std::getenv("TOCHKI_CLOCK_CHILD") == nullptr) return false;
  const TimeOfDay t = ReadTimeOfDay();
  std::printf("<%d %d %d %d>\n", t.hour, t.minute, t.second, t.hundredths);
  const int64_t monotonic = MonotonicUs(), cpu = ProcessCpuUs();
  volatile uint64_t sum = 0;
  while (ProcessCpuUs() - cpu < 20000) {
    for (int k = 0; k < 100000; ++k) sum = sum + static_cast<uint64_t>(k);
  }
  std::printf("[%d %d]\n", MonotonicUs() != monotonic ? 1 : 0, ProcessCpuUs() != cpu ? 1 : 0);
  std::fflush(stdout);
  _exit(0);
}();

// This test binary again, at the moment `faketime` in the time zone `tz`
// (the monotonic clock frozen too, as faketime does unless told not to, or
// left running): what it wrote between `open` and `close`.
std::string ChildReading(const std::string& faketime, const std::string& tz, bool monotonic_frozen,
                         char open_mark, char close_mark) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* o = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + o;
    std::vector<std::string> env{"TOCHKI_CLOCK_CHILD=1", "FAKETIME=" + faketime,
                                 std::string("LD_PRELOAD=") + TOCHKI_FAKETIME_LIB, "TZ=" + tz,
                                 asan};
    if (!monotonic_frozen) env.emplace_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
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
  const size_t open = text.find(open_mark);
  const size_t close_at = text.find(std::string(1, close_mark) + "\n", open);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || open == std::string::npos ||
      close_at == std::string::npos)
    return "child failed: " + text;
  return text.substr(open + 1, close_at - open - 1);
}

// The time of day the child read.
std::string TimeOfDayAt(const std::string& faketime, const std::string& tz) {
  return ChildReading(faketime, tz, false, '<', '>');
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

// faketime's absolute time, the README's: the monotonic clock stands still,
// the CPU time moves (the frames' pacing counts on it then); with the
// monotonic clock left running, both move.
TEST(Clock, UnderAFrozenClockTheCpuTimeStillMoves) {
  EXPECT_EQ(ChildReading("2026-01-01 12:34:56.78", "UTC0", true, '[', ']'), "0 1");
  EXPECT_EQ(ChildReading("2026-01-01 12:34:56.78", "UTC0", false, '[', ']'), "1 1");
}

}  // namespace
}  // namespace tochki::test
