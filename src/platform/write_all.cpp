// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/key_watch.h"
#include "platform/signals.h"

namespace tochki {

namespace {

// A write to `fd` may wait (a pipe, a FIFO, a socket, a terminal, not a
// regular file), and the caller lets a Ctrl-C end the run meanwhile: it
// does not hold SIGINT back (files put in place together hold it, and the
// keys' Ctrl-C waits with it).
bool MayWaitWatchingKeys(int fd) {
  if (!KeysWatched()) return false;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return false;
  return !InterruptHeld();
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
  // While the keyboard is watched no write that may wait may block: the
  // descriptor is waited on first, the keys with it, then given no more
  // than a pipe takes at once once it has room. (A failed one is left to
  // the write, which says why.)
  const bool watched = MayWaitWatchingKeys(fd);
  while (!text.empty()) {
    if (watched && WaitWritable(fd, nullptr, nullptr, true) == WaitEnd::kAgain) continue;
    const size_t most = watched ? std::min<size_t>(text.size(), PIPE_BUF) : text.size();
    const ssize_t n = write(fd, text.data(), most);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && watched) continue;
    // A descriptor in non-blocking mode (shared with whoever set it) that
    // is full: waited for, as a blocking one would be.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
      return false;
    }
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

size_t RoomUnderSizeLimit(int fd) {
  rlimit limit{};
  struct stat st {};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return SIZE_MAX;
  const int flags = fcntl(fd, F_GETFL);
  const off_t at = flags >= 0 && (flags & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0) return SIZE_MAX;
  const auto end = static_cast<rlim_t>(at);
  return end >= limit.rlim_cur ? 0 : static_cast<size_t>(limit.rlim_cur - end);
}

}  // namespace tochki
