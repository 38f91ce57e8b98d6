// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Every unit test binary ends a stopped run as the program does: the
// restore hook, the report on standard output, then the exit code modulo
// 256 (the death tests and the children of RunInChild look at all three).
// The tests of the layers below the platform do not link it, so this is the
// platform's process end reduced to what a test's child needs: no terminal
// to wait on, no late faults.
#include "support/process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "base/stop.h"

namespace tochki::test {
namespace {

std::atomic<RestoreHook> restore_hook{nullptr};

void EndTestProcess(int code, const char* report, int length) {
  if (RestoreHook hook = restore_hook.exchange(nullptr)) hook();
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
  SetProcessEnd(&EndTestProcess);
  return true;
}();

}  // namespace

void SetRestoreHook(RestoreHook hook) {
  restore_hook.store(hook);
}

}  // namespace tochki::test
