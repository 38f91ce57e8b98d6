// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// LineBuffer and LineEditor: the keyboard line behind every console read.
//
// LineBuffer holds the last line typed: at most 126 typed bytes followed by
// CR LF, a read position and an end (typed length + 2). What has been read
// stays there; the editor recalls from it.
//
// LineEditor takes one key code at a time (Begin() first: L = 0 typed bytes,
// M = the buffer's old end, the recall limit) and echoes onto the Screen:
//   13         Enter: echo CR LF, store CR LF after the L bytes; the line is
//              complete (read position 0, end L + 2)
//   8, 19      Backspace, Ctrl-S: if L > 0, echo BS blank BS, L - 1
//   27, 1      Esc, Ctrl-A: Backspace until L = 0
//   4          Ctrl-D: if L < M and the byte at L is 32 or more, echo it, L + 1
//   6          Ctrl-F: Ctrl-D until it recalls nothing
//   26, other codes below 32: ignored
//   32..255    if L = 126 ignored; else store at L, L + 1, echo, M = max(M, L)
// Pure: it holds no terminal; showing the echo is the caller's business.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"

namespace tochki {

struct LineBuffer {
  static constexpr int kSize = 128;
  static constexpr int kMaxTyped = 126;

  std::array<uint8_t, kSize> bytes{};
  int pos = 0;  // read position
  int end = 0;  // typed length + 2 once a line is complete; 0 at start

  bool UsedUp() const { return pos >= end; }
};

class LineEditor {
 public:
  LineEditor(LineBuffer& line, Screen& screen) : line_(line), screen_(screen) {}

  // Starts a new line: L = 0, M = the buffer's old end.
  void Begin();
  // Acts on one key code; true when Enter has completed the line.
  bool Key(uint8_t code);

  // L and M, which the program never reads (it takes the line from the
  // buffer). They are the editor's whole state besides the buffer, so the
  // editor's tests and fuzz/fuzz_line_editor.cpp, which checks the editor
  // against a model after every key, compare them: a wrong M shows there at
  // the key that made it, and on the screen only at some later recall.
  int Typed() const { return typed_; }               // L
  int RecallLimit() const { return recall_limit_; }  // M

 private:
  bool Erase();   // one Backspace; false when L = 0
  bool Recall();  // one Ctrl-D; false when it recalls nothing

  LineBuffer& line_;
  Screen& screen_;
  int typed_ = 0;
  int recall_limit_ = 0;
};

}  // namespace tochki
