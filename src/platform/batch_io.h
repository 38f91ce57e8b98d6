// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The batch run's console: the keys come from standard input, a line at a
// time, and nothing is shown anywhere (the screen is kept in memory only).
//
// Each line is taken as if it had been typed and ended with Enter: its bytes
// go through the terminal's key decoder (so UTF-8 gives code page 866 bytes,
// DEL is Backspace, an escape sequence is a key without a character) and the
// line end is the Enter key (13). A line ends at LF, with a CR right before
// it dropped, or at the end of the input. A Ctrl-C byte is only the control
// code 3, which the line editor ignores: there is no keyboard to break from.
//
// When the input has ended (or cannot be read) and a key is wanted, the run
// ends: `on_end` says why, and the run ends with that complaint
// (platform/complaint.h) and exit code 1.
//
// A non-blocking standard input or output is waited on, as a blocking one
// would be. Standard output takes the listing through WriteStandardOutput.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_io.h"
#include "console/key_decoder.h"

namespace tochki {

class BatchIo : public ConsoleIo {
 public:
  // The complaint when the input runs out, one sentence; `read_error` is
  // the errno of a failed read, 0 at the end of the input.
  using OnEnd = std::function<std::string(int read_error)>;

  explicit BatchIo(OnEnd on_end) : on_end_(std::move(on_end)) {}

  // The line of standard input the keys taken last came from, counted from
  // 1 (0 before the first): the line an answer in hand was typed on.
  int LineNumber() const { return lines_; }

  uint8_t WaitKey() override;
  bool PollBreakKey() override { return false; }
  void DiscardTypeAhead() override {}
  void Show(Screen& /*screen*/) override {}

 private:
  // Decodes the next input byte into keys_ (which may give no key yet);
  // false at the end of input with no line under way. The input is taken a
  // byte at a time as keys are wanted, never a line ahead, so a line of any
  // length takes no more memory than the read buffer.
  bool DecodeNextByte();
  // The line's end: Enter, after what a sequence left open gives.
  void EndLine();
  // The next input byte; -1 at the end of input.
  int NextByte();
  void Add(const KeyEvents& events);
  [[noreturn]] void End(int read_error);

  OnEnd on_end_;
  KeyDecoder decoder_;
  std::deque<uint8_t> keys_;
  char buffer_[4096] = {};
  size_t have_ = 0, at_ = 0;
  int lines_ = 0;
  bool in_line_ = false;  // bytes of a line read, its end not yet
  bool cr_ = false;       // a CR held back: dropped before the line's end, else a key
  bool ended_ = false;
  int read_error_ = 0;
};

// Writes all of `text` to standard output; false (errno set) if it could
// not be written whole.
bool WriteStandardOutput(std::string_view text);
// The same for standard error.
bool WriteStandardError(std::string_view text);
// Standard output is a terminal (a batch run's picture is drawn in colour
// only there).
bool StandardOutputIsATerminal();

}  // namespace tochki
