// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Every unit test binary ends a stopped run as the program does: the report
// on standard output, then the exit code modulo 256 (the death tests and the
// children of RunInChild look at both). The tests of the layers below the
// platform do not link it, so this is the platform's process end reduced to
// what a test's child needs: no terminal to wait on, no late faults.
#include <unistd.h>

#include <cstddef>

#include "base/stop.h"

namespace {

void EndTestProcess(int code, const char* report, int length) {
  size_t done = 0;
  const auto total = static_cast<size_t>(length > 0 ? length : 0);
  while (done < total) {
    const ssize_t n = write(STDOUT_FILENO, report + done, total - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  _exit(code & 255);
}

const bool kInstalled = [] {
  tochki::SetProcessEnd(&EndTestProcess);
  return true;
}();

}  // namespace
