// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// KeyDecoder: terminal bytes to PC key codes.
//
// Fed one byte at a time; it keeps its place between calls, so a sequence
// split anywhere between reads still decodes. While Pending() is true the
// caller waits a while for the next byte and, if none comes, calls Quiet():
// a lone ESC is then the Esc key, and an unfinished sequence becomes a key
// without a character. The decoder keeps no time itself; how long is the
// caller's (console/type_ahead.h): kEscapeWaitMs after an ESC or inside an
// escape sequence, where a terminal sends the bytes of one key together and
// a pause is what tells a lone Esc; the much longer kUtf8WaitMs inside a
// UTF-8 character, whose bytes a slow link may deliver far apart.
//
//   CR, LF                          13 (Enter)
//   DEL (127), Ctrl-H (8)           8 (Backspace)
//   ESC alone (then quiet)          27 (Esc)
//   ESC [ params intermediates final (CSI: cursor, function, editing keys,
//   bracketed paste markers), ESC [ [ final (the Linux console's F1..F5),
//   ESC O ... final (SS3)
//                                   0 (a key without a character)
//   ESC then another key (Alt+key)  0, the key read whole (a UTF-8 character,
//                                   a control byte)
//   ESC ESC, then quiet or a byte   0 (Alt+Esc), then that byte on its own
//   that starts no sequence
//   Ctrl-C (3)                      a Break event, not a key
//   other control bytes 0..31       their own codes
//   printable ASCII                 itself
//   UTF-8 with a code page 866 byte that byte
//   UTF-8 without one, malformed    0
//
// Sequences are read by their grammar, not by a fixed length. A CSI or SS3
// longer than kMaxSequence bytes ends as one 0 key and the decoder starts
// afresh, so garbage never swallows unbounded input. A byte that cannot
// continue the sequence in progress ends it (as 0) and is then decoded on
// its own; this is why one byte can complete two events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tochki {

struct KeyEvent {
  enum class Kind : uint8_t { kKey, kBreak };
  Kind kind = Kind::kKey;
  uint8_t code = 0;  // the key code, for kKey

  static constexpr KeyEvent Key(uint8_t c) { return {Kind::kKey, c}; }
  static constexpr KeyEvent Break() { return {Kind::kBreak, 0}; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The events one call produced: none, one or two, in order. Two is the
// most: a call ends at most one sequence in progress and then decodes its
// byte afresh, which makes at most one more. Add keeps to the array
// whatever happens, so a fault there can lose an event but never write past
// it.
struct KeyEvents {
  static constexpr int kMax = 2;
  std::array<KeyEvent, kMax> items{};
  int count = 0;

  const KeyEvent* begin() const { return items.data(); }
  const KeyEvent* end() const { return items.data() + count; }
  bool Empty() const { return count == 0; }
  void Add(KeyEvent e) {
    if (count < kMax) items[static_cast<size_t>(count++)] = e;
  }
};

class KeyDecoder {
 public:
  static constexpr int kEscapeWaitMs = 50;
  static constexpr int kUtf8WaitMs = 2000;
  static constexpr int kMaxSequence = 32;  // bytes after ESC [ or ESC O

  KeyEvents Feed(uint8_t byte);
  // No byte arrived within the wait while Pending().
  KeyEvents Quiet();
  // A sequence (ESC, CSI, SS3, UTF-8) is partly read.
  bool Pending() const { return state_ != State::kGround; }
  // The sequence partly read is a UTF-8 character (after an ESC or not).
  bool InUtf8() const { return state_ == State::kUtf8; }

 private:
  enum class State : uint8_t { kGround, kEscape, kSequence, kUtf8 };

  void Ground(uint8_t byte, KeyEvents& out);
  void StartUtf8(uint8_t lead, KeyEvents& out);
  void Utf8(uint8_t byte, KeyEvents& out);
  void Sequence(uint8_t byte, KeyEvents& out);
  void Emit(KeyEvent e, KeyEvents& out);  // a key after an Alt prefix is 0

  State state_ = State::kGround;
  bool alt_ = false;       // an ESC came before the key being read
  int seq_len_ = 0;        // CSI/SS3: bytes of the body so far
  bool csi_ = false;       // the sequence began ESC [ (not ESC O)
  bool linux_fn_ = false;  // CSI: ESC [ [ read, one final byte to come
  char32_t cp_ = 0;        // UTF-8: code point so far
  int need_ = 0;           // UTF-8: continuation bytes still to come
  uint8_t lo_ = 0x80;      // UTF-8: allowed range of the next continuation byte
  uint8_t hi_ = 0xBF;
};

}  // namespace tochki
