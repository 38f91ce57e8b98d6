// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/stop.h"

#include <atomic>
#include <cstdlib>

#include "base/digits.h"

namespace tochki {

namespace {
// Set once by main (or a test's process) before the run; read by a stop,
// which may come in a signal handler: a lock-free atomic.
constinit std::atomic<ProcessEnd> process_end{nullptr};
static_assert(std::atomic<ProcessEnd>::is_always_lock_free);

[[noreturn]] void EndProcess(int code, const char* report, int length) {
  ProcessEnd end = process_end.load();
  if (end) end(code, report, length);
  std::abort();
}
}  // namespace

void SetProcessEnd(ProcessEnd end) {
  process_end.store(end);
}

int FormatReport(int code, Location where, char* buf) {
  static constexpr char kHead[] = "Runtime error ";
  int n = 0;
  for (const char* p = kHead; *p; ++p) buf[n++] = *p;
  unsigned c = static_cast<unsigned>(code) & 255;
  n += 3;
  PutDecimal(c, 3, buf + n);
  for (const char* p = " at "; *p; ++p) buf[n++] = *p;
  for (int s = 12; s >= 0; s -= 4) buf[n++] = HexDigit(where.segment >> s);
  buf[n++] = ':';
  for (int s = 12; s >= 0; s -= 4) buf[n++] = HexDigit(where.offset >> s);
  buf[n++] = '.';
  buf[n++] = '\r';
  buf[n++] = '\n';
  return n;
}

void ExitProgram(int code) {
  EndProcess(code, nullptr, 0);
}

void RuntimeStop(int code, Location where) {
  char buf[40];
  const int n = FormatReport(code, where, buf);
  EndProcess(code, buf, n);
}

}  // namespace tochki
