// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/batch_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/stop.h"
#include "platform/complaint.h"
#include "platform/write_all.h"

namespace tochki {

int BatchIo::NextByte() {
  if (at_ == have_) {
    if (ended_) return -1;
    ssize_t n;
    for (;;) {
      n = read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (n >= 0) break;
      if (errno == EINTR) continue;
      // Standard input in non-blocking mode (shared with whoever set it):
      // waited for, as a blocking one would be.
      if (errno != EAGAIN && errno != EWOULDBLOCK) break;
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (poll(&p, 1, -1) < 0 && errno != EINTR) break;
    }
    if (n <= 0) {
      ended_ = true;
      read_error_ = n < 0 ? errno : 0;
      return -1;
    }
    have_ = static_cast<size_t>(n);
    at_ = 0;
  }
  return static_cast<unsigned char>(buffer_[at_++]);
}

void BatchIo::Add(const KeyEvents& events) {
  for (const KeyEvent& e : events) {
    keys_.push_back(e.kind == KeyEvent::Kind::kBreak ? uint8_t{3} : e.code);
  }
}

void BatchIo::EndLine() {
  // A sequence left open at the line's end is over: a lone ESC is Esc.
  if (decoder_.Pending()) Add(decoder_.Quiet());
  keys_.push_back(13);
  in_line_ = false;
  cr_ = false;
}

bool BatchIo::DecodeNextByte() {
  const int b = NextByte();
  if (b < 0) {
    if (!in_line_) return false;
    EndLine();
    return true;
  }
  if (!in_line_) ++lines_;
  in_line_ = true;
  if (b == '\n') {
    EndLine();
    return true;
  }
  if (cr_) Add(decoder_.Feed('\r'));
  cr_ = b == '\r';
  if (!cr_) Add(decoder_.Feed(static_cast<uint8_t>(b)));
  return true;
}

uint8_t BatchIo::WaitKey() {
  while (keys_.empty()) {
    if (!DecodeNextByte()) End(read_error_);
  }
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void BatchIo::End(int read_error) {
  Complain(on_end_(read_error), Told::kAtEnd);
  ExitProgram(1);
}

bool WriteStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}

bool WriteStandardError(std::string_view text) {
  return WriteAll(STDERR_FILENO, text);
}

bool StandardOutputIsATerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

}  // namespace tochki
