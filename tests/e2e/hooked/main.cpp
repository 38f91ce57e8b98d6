// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The entry of the tests' build of the program (tochki_hooked): the
// program's own entry (driver/entry.h) with the hooks the end-to-end tests
// ask for through the environment, run once the terminal is started. The
// program users get is built from driver/main.cpp, without any of them.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/entry.h"

namespace {

// With TOCHKI_TEST_STACK_OVERFLOW
// set, the first key makes the run overflow its stack, so a test can see the
// terminal put back after a real crash.
volatile int never = -1;

[[gnu::noinline]] int Deeper(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == never) return 0;
  return Deeper(depth + 1) + frame[0];
}

// With TOCHKI_TEST_ALLOCATE set, the run does nothing but allocate and free
// memory, as a run building its frames does, so a signal from a test
// arrives in the middle of an allocation.
[[noreturn]] void AllocateForever() {
  std::vector<std::string> kept(256);
  for (size_t k = 0;; ++k) kept[k % kept.size()] = std::string(400 + k % 700, 'x');
}

// With TOCHKI_TEST_CLOCK naming a file, the terminal's clock is the count of
// microseconds the test keeps at the file's start: the key decoder's waits
// and the frames' pacing end only when the test moves it on (and, for a key
// wait, signals: platform/terminal.h, UseTestClock). The next three
// 8-byte words: the count of readings, each counted before it is read, so
// the test can tell when the program has looked at the clock since it moved
// it; the reading at which the run is to be held (0: none), so a test can
// send a signal at a moment in the middle of the run's work; and 1 once it
// is held there.
int64_t* test_clock = nullptr;

int64_t TestClockUs() {
  const int64_t reading = __atomic_add_fetch(&test_clock[1], 1, __ATOMIC_SEQ_CST);
  const int64_t hold_at = __atomic_load_n(&test_clock[2], __ATOMIC_SEQ_CST);
  if (hold_at != 0 && reading >= hold_at) {
    __atomic_store_n(&test_clock[3], 1, __ATOMIC_SEQ_CST);
    for (;;) pause();  // until a signal ends the run
  }
  return __atomic_load_n(&test_clock[0], __ATOMIC_SEQ_CST);
}

void UseTestClock(tochki::Terminal& terminal) {
  const char* path = std::getenv("TOCHKI_TEST_CLOCK");
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  void* map = fd < 0
                  ? MAP_FAILED
                  : mmap(nullptr, 4 * sizeof(int64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (fd >= 0) close(fd);
  if (map == MAP_FAILED) std::abort();
  test_clock = static_cast<int64_t*>(map);
  terminal.UseTestClock(&TestClockUs);
}

void TestHooks(tochki::Terminal& terminal) {
  UseTestClock(terminal);
  if (std::getenv("TOCHKI_TEST_ALLOCATE") != nullptr) AllocateForever();
  if (std::getenv("TOCHKI_TEST_STACK_OVERFLOW") == nullptr) return;
  (void)terminal.WaitKey();
  (void)Deeper(0);
}
}  // namespace

int main(int argc, char** argv) {
  return tochki::RunProgram(argc, argv, {TOCHKI_VERSION, TOCHKI_LOCALEDIR, &TestHooks});
}
