// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// TypeAhead: the keyboard's type-ahead buffer. The terminal's bytes go in as
// they are read, through the key decoder; key codes come out in order, and a
// Ctrl-C is noted as a break, not kept as a key. Pure: the caller reads the
// terminal and the clock and hands both in (platform/terminal.cpp), so a
// test drives it with a clock of its own.
//
// Waits. While the decoder has a sequence open, the caller waits for the
// next byte at most WaitLeftUs(), counted from the last byte fed. A wait
// that runs its course with no byte ends the sequence (TimedOut), whatever
// the clock says: a clock that stands still (faketime's, which freezes the
// monotonic clock too) still has a lone Esc act and an Alt key kept apart
// from the next one. The clock only says how much of the wait is left when
// one was cut short (a signal), and whether a caller that looked without
// waiting (Quiet) finds the wait over. Bytes that were there all along are
// taken before any of that, so a caller that comes late (a loaded machine, a
// stop) still completes the sequence. The wait is the escape wait after an
// ESC or inside an escape sequence, the UTF-8 wait inside a UTF-8 character
// (console/key_decoder.h).
//
// Bounded. What is kept is what the line editor can use, at most kMaxKeys
// keys: once that many are kept the caller leaves the terminal's bytes
// where they are (HasRoom() false) until keys are taken, and whoever writes
// to the terminal waits. Every key the console takes goes to its line editor
// (console/line_editor.h), which ignores a printable key while its line holds
// LineBuffer::kMaxTyped bytes, until a key that shortens the line (Backspace,
// Ctrl-S, Esc, Ctrl-A) or ends it (Enter). A printable key that follows
// kMaxTyped printable keys with none of those between is therefore never
// used, and is dropped here: a paste of any length keeps what the line
// editor keeps of it, and takes no more room than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "console/key_decoder.h"

namespace tochki {

class TypeAhead {
 public:
  struct Waits {
    int escape_ms = KeyDecoder::kEscapeWaitMs;
    int utf8_ms = KeyDecoder::kUtf8WaitMs;
  };
  static constexpr size_t kMaxKeys = 4096;

  TypeAhead() = default;
  explicit TypeAhead(Waits waits) : waits_(waits) {}

  // Room for more of the terminal's bytes.
  bool HasRoom() const { return keys_.size() < kMaxKeys; }
  // Bytes read from the terminal at the clock's `now_us`.
  void Feed(std::span<const uint8_t> bytes, int64_t now_us);
  // How long the next byte may still be waited for at `now_us`, in
  // microseconds: -1 when no sequence is open (wait as long as it takes),
  // 0 once the wait is over.
  int64_t WaitLeftUs(int64_t now_us) const;
  // A wait for the next byte ran its course and none came: the sequence
  // open ends (a lone ESC is the Esc key, an unfinished sequence a key
  // without a character), whatever the clock says.
  void TimedOut();
  // Nothing to read at `now_us`, found without waiting: the sequence open
  // ends only if its wait is over by the clock.
  void Quiet(int64_t now_us);

  bool Empty() const { return keys_.empty(); }
  size_t Size() const { return keys_.size(); }
  uint8_t Take();
  // A Ctrl-C came and has not been taken.
  bool BreakNoted() const { return break_noted_; }
  // Whether one came since the last call; it is taken.
  bool TakeBreak();
  // Drops every key kept and the sequence open (a break discards them).
  void Clear();

 private:
  void Add(const KeyEvents& events);

  Waits waits_{};
  KeyDecoder decoder_;
  std::deque<uint8_t> keys_;
  bool break_noted_ = false;
  int64_t last_byte_us_ = 0;
  int printable_run_ = 0;  // printable keys kept since the last that shortened or ended a line
};

}  // namespace tochki
