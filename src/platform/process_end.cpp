// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/process_end.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "base/stop.h"
#include "base/utf8.h"
#include "platform/handler_shared.h"
#include "platform/signals.h"
#include "platform/write_all.h"

namespace tochki {

namespace {

// The exit sequence's part: what it runs first, where the report goes, and
// the late faults' lines.
struct ExitState {
  static constexpr size_t kLateFaultsSize = 4096;

  // Run once, first, by the exit sequence: the terminal's restore.
  HandlerShared<void (*)()> restore{nullptr};
  // Where the run-time report goes: standard output, or standard error.
  HandlerShared<int> report_fd{1};
  // The late faults' lines. Written in the main flow only, the bytes first
  // and then, behind a signal fence, the length that covers them, so the
  // exit sequence (which may run in a handler) reads only whole lines.
  char late_faults[kLateFaultsSize] = {};
  HandlerShared<size_t> late_length{0};
  // KeepForTheEnd's text: its descriptor, its bytes, and (behind a signal
  // fence, as the late faults' length) its length.
  HandlerShared<int> end_fd{-1};
  HandlerShared<const char*> end_text{nullptr};
  HandlerShared<size_t> end_length{0};
};
constinit ExitState exit_state;

// Text to `fd`, whole where it takes it: partial writes are continued, and a
// failed write (a closed or full descriptor) loses the rest of the text,
// never the exit code. A descriptor that takes nothing (a full pipe nobody
// reads) is waited for, but never deafly: SIGINT, SIGTERM and SIGHUP end the
// process with their exit codes, every other deadly signal by itself, and a
// hang-up of the terminal with 129.
void WriteWhole(int fd, const char* text, size_t total) {
  int tty = TerminalFd();  // -1 where there is none: poll skips it
  size_t done = 0;
  LetSignalsEndTheProcess();
  while (done < total) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {tty, 0, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents & POLLOUT) {
      const ssize_t n = write(fd, text + done, total - done);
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

// The late faults' lines on standard error, each whole where it fits under
// the file-size limit; the first that does not is shortened to the room
// left (its '\n' kept), and the rest are dropped.
void WriteLateFaults(const char* lines, size_t length) {
  const std::string_view all(lines, length);
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    const size_t room = RoomUnderSizeLimit(STDERR_FILENO);
    for (std::string_view part : LineInRoom(line, room)) {
      if (!part.empty()) WriteWhole(STDERR_FILENO, part.data(), part.size());
    }
    if (line.size() + 1 > room) return;  // shortened or left out: the rest dropped
    at = end + 1;
  }
}

void EndProcess(int code, const char* report, int length) {
  ExitState& e = exit_state;
  if (RestoreHook restore = e.restore.exchange(nullptr)) restore();
  if (const size_t kept = e.end_length.exchange(0, std::memory_order_relaxed); kept > 0) {
    // Pairs with KeepForTheEnd's fence.
    std::atomic_signal_fence(std::memory_order_acquire);
    WriteWhole(e.end_fd.load(std::memory_order_relaxed), e.end_text.load(std::memory_order_relaxed),
               kept);
  }
  const int fd = e.report_fd;
  auto size = static_cast<size_t>(length > 0 ? length : 0);
  // On standard error the report is a line of text like the others there.
  if (fd == STDERR_FILENO && size >= 2 && report[size - 2] == '\r') {
    WriteWhole(fd, report, size - 2);
    WriteWhole(fd, "\n", 1);
  } else if (size > 0) {
    WriteWhole(fd, report, size);
  }
  const size_t faults = e.late_length.load(std::memory_order_relaxed);
  // Pairs with NoteLateFault's fence: the bytes that length covers are read
  // only after it, as they were written before it.
  std::atomic_signal_fence(std::memory_order_acquire);
  if (faults > 0) {
    WriteLateFaults(e.late_faults, faults);
    if (code == 0) code = 1;
  }
  _exit(code & 255);
}

// The longest late fault's line kept whole, its '\n' not counted.
constexpr size_t kMostOfALine = ExitState::kLateFaultsSize / 4 - 1;

}  // namespace

std::array<std::string_view, 3> ShortenedLine(std::string_view line, size_t room) {
  static constexpr std::string_view kMark = "...";
  if (line.size() <= room) return {line, {}, {}};
  if (room <= kMark.size()) return {kMark.substr(0, room), {}, {}};
  const size_t keep = room - kMark.size();
  size_t head = keep / 2;
  while (head > 0 && utf8::IsContinuation(line[head])) --head;
  size_t tail = line.size() - (keep - keep / 2);
  while (tail < line.size() && utf8::IsContinuation(line[tail])) ++tail;
  return {line.substr(0, head), kMark, line.substr(tail)};
}

std::array<std::string_view, 4> LineInRoom(std::string_view line, size_t room) {
  if (room == 0) return {};
  const auto [head, mark, tail] = ShortenedLine(line, room - 1);
  return {head, mark, tail, "\n"};
}

void InstallProcessEnd() {
  SetProcessEnd(&EndProcess);
}

void SetRestoreHook(RestoreHook hook) {
  exit_state.restore.store(hook);
}

void PutTerminalBack() {
  if (RestoreHook restore = exit_state.restore.exchange(nullptr)) restore();
}

void ReportToStandardError() {
  exit_state.report_fd.store(STDERR_FILENO);
}

void KeepForTheEnd(int fd, std::string_view text) {
  ExitState& e = exit_state;
  // No length while the text and its descriptor change: a signal meanwhile
  // finds nothing to write.
  e.end_length.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  e.end_fd.store(fd, std::memory_order_relaxed);
  e.end_text.store(text.data(), std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_release);
  e.end_length.store(text.size(), std::memory_order_relaxed);
}

void NoteLateFault(std::string_view line) {
  ExitState& e = exit_state;
  const size_t at = e.late_length.load(std::memory_order_relaxed);
  // A full buffer drops the line, but its earlier lines end the run with 1
  // already; no line takes more than a share of it, so several always fit.
  if (at + 1 >= sizeof e.late_faults) return;
  const size_t room = std::min(sizeof e.late_faults - at, kMostOfALine + 1) - 1;
  size_t n = 0;
  for (std::string_view part : ShortenedLine(line, room)) {
    for (char ch : part) e.late_faults[at + n++] = ch;
  }
  e.late_faults[at + n] = '\n';
  // The bytes before the length that covers them, in the program's order
  // and not only in today's machine code: a signal that ends the process
  // between the two finds the line whole or not at all.
  std::atomic_signal_fence(std::memory_order_release);
  e.late_length.store(at + n + 1, std::memory_order_relaxed);
}

}  // namespace tochki
