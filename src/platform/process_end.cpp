// SPDX-License-Identifier: MIT
#include "platform/process_end.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "base/stop.h"
#include "platform/signals.h"
#include "platform/terminal_state.h"

namespace tochki {

namespace {

// The report, whole where standard output takes it: partial writes are
// continued, and a failed write (closed or full standard output) loses the
// rest of the report, never the exit code. A standard output that takes
// nothing (a full pipe nobody reads) is waited for, but never deafly: SIGINT,
// SIGTERM and SIGHUP end the process with their exit codes, every other
// deadly signal by itself, and a hang-up of the terminal with 129.
void WriteReport(const char* report, int length) {
  int tty = TerminalState::The().tty;  // -1 where there is none: poll skips it
  size_t done = 0;
  const size_t total = static_cast<size_t>(length);
  LetSignalsEndTheProcess();
  while (done < total) {
    pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {tty, 0, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents & POLLOUT) {
      const ssize_t n = write(STDOUT_FILENO, report + done, total - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) {
        return;
      }
      continue;
    }
    if (fds[0].revents) return;  // closed, or an error: the write would fail
    if (fds[1].revents & (POLLHUP | POLLERR)) _exit(129);
    if (fds[1].revents & POLLNVAL) tty = -1;
  }
}

void EndProcess(int code, const char* report, int length) {
  if (length > 0) WriteReport(report, length);
  _exit(code & 255);
}

}  // namespace

void InstallProcessEnd() {
  SetProcessEnd(&EndProcess);
}

}  // namespace tochki
