// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/key_watch.h"

#include <poll.h>

#include <cerrno>

#include "platform/signals.h"

namespace tochki {

namespace {

// Set and read in the main flow only.
constinit KeyWatch key_watch;

}  // namespace

void SetKeyWatch(KeyWatch watch) {
  key_watch = watch;
}

bool KeysWatched() {
  return key_watch.take_keys != nullptr && TerminalFd() >= 0 && TerminalIsRaw();
}

WaitEnd WaitWritable(int fd, const timespec* limit, const sigset_t* mask, bool watch_keys) {
  const KeyWatch w = key_watch;
  const int tty = TerminalFd();
  // The keyboard only while the run has it, and has room for what it types.
  const bool watched = watch_keys && KeysWatched() && w.has_room();
  const bool keys = watched && fd != tty;
  const bool keys_on_tty = watched && fd == tty;
  pollfd p[2] = {{fd, POLLOUT, 0}, {tty, POLLIN, 0}};
  if (keys_on_tty) p[0].events |= POLLIN;
  const nfds_t n = keys ? 2 : 1;
  const int r = ppoll(p, n, limit, mask);
  if (r < 0) return errno == EINTR ? WaitEnd::kAgain : WaitEnd::kFailed;
  if (r == 0) return WaitEnd::kTimedOut;
  // A hang-up of the terminal is for the read to find, and end the run with.
  const bool typed = (keys && p[1].revents != 0) || (keys_on_tty && (p[0].revents & POLLIN));
  if (typed) {
    w.take_keys();
    return WaitEnd::kAgain;
  }
  if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return WaitEnd::kFailed;
  return (p[0].revents & POLLOUT) ? WaitEnd::kWritable : WaitEnd::kAgain;
}

}  // namespace tochki
