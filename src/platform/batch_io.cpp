// SPDX-License-Identifier: MIT
#include "platform/batch_io.h"

#include <unistd.h>

#include <cerrno>

#include "base/stop.h"
#include "platform/process_end.h"
#include "platform/write_all.h"

namespace tochki {

int BatchIo::NextByte() {
  if (at_ == have_) {
    if (ended_) return -1;
    ssize_t n;
    do {
      n = read(STDIN_FILENO, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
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

bool BatchIo::NextLine() {
  int b = NextByte();
  if (b < 0) return false;
  ++lines_;
  bool cr = false;  // a CR held back: dropped before LF, else a key
  for (; b >= 0 && b != '\n'; b = NextByte()) {
    if (cr) Add(decoder_.Feed('\r'));
    cr = b == '\r';
    if (!cr) Add(decoder_.Feed(static_cast<uint8_t>(b)));
  }
  // A sequence left open at the line's end is over: a lone ESC is Esc.
  if (decoder_.Pending()) Add(decoder_.Quiet());
  keys_.push_back(13);
  return true;
}

uint8_t BatchIo::WaitKey() {
  while (keys_.empty()) {
    if (!NextLine()) End(read_error_);
  }
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void BatchIo::End(int read_error) {
  NoteLateFault(on_end_(read_error));
  ExitProgram(1);
}

bool WriteStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}

bool WriteStandardError(std::string_view text) {
  return WriteAll(STDERR_FILENO, text);
}

}  // namespace tochki
