// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/frame_out.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/handler_shared.h"
#include "platform/key_watch.h"
#include "platform/signals.h"

namespace tochki {

namespace {

// The frame under way, and how many of its bytes the terminal has taken.
struct FrameUnderWay {
  HandlerShared<const std::string*> frame{nullptr};
  HandlerShared<size_t> sent{0};
};
constinit FrameUnderWay under_way;

int64_t NowMs() {
  return MonotonicUs() / 1000;
}

// Waits until the terminal takes bytes again, with the caller's signal mask
// (and the keyboard watched where `watch_keys` says so); false on a failed
// terminal or when `deadline_ms` (< 0: none) has passed. The clock gives
// only what is left of the time; a wait that runs its course is over
// whatever the clock says then, so a clock that stands still (faketime's)
// still ends it.
bool WaitForTerminal(int tty, int64_t deadline_ms, const sigset_t& callers, bool watch_keys) {
  timespec left{};
  timespec* limit = nullptr;
  if (deadline_ms >= 0) {
    const int64_t ms = deadline_ms - NowMs();
    if (ms <= 0) return false;
    left.tv_sec = static_cast<time_t>(ms / 1000);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    limit = &left;
  }
  switch (WaitWritable(tty, limit, &callers, watch_keys)) {
    case WaitEnd::kWritable:
    case WaitEnd::kAgain:
      return true;
    case WaitEnd::kTimedOut:
      return deadline_ms < 0;
    case WaitEnd::kFailed:
      break;
  }
  return false;
}

}  // namespace

void PublishFrame(const std::string* frame) {
  under_way.sent = 0;
  under_way.frame.store(frame);
}

bool WriteFrameUnderWay(int timeout_ms, bool watch_keys) {
  FrameUnderWay& t = under_way;
  const int tty = TerminalFd();
  const int saved_errno = errno;
  bool ok = true;
  {
    const EverySignalHeld held;
    const int64_t deadline = timeout_ms < 0 ? -1 : NowMs() + timeout_ms;
    // Nothing is drawn while another job has the terminal.
    const std::string* frame = TerminalIsRaw() ? t.frame.load() : nullptr;
    while (ok && frame != nullptr && t.sent < frame->size()) {
      const size_t done = t.sent;
      const ssize_t n = write(tty, frame->data() + done, frame->size() - done);
      if (n > 0) {
        t.sent = done + static_cast<size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        ok = WaitForTerminal(tty, deadline, held.Callers(), watch_keys);
        // A handler that ran meanwhile may have finished the frame.
        frame = t.frame.load();
      } else if (!(n < 0 && errno == EINTR)) {
        ok = false;
      }
    }
    t.frame.store(nullptr);
  }
  errno = saved_errno;
  return ok;
}

void FinishFrameAndRestore() {
  if (!TerminalPutBack()) (void)WriteFrameUnderWay(-1);
  RestoreTerminal();
}

}  // namespace tochki
