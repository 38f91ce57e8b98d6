// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/key_decoder.h"

#include "base/cp866.h"
#include "base/utf8.h"

namespace tochki {

KeyEvents KeyDecoder::Feed(uint8_t byte) {
  KeyEvents out;
  switch (state_) {
    case State::kGround:
      Ground(byte, out);
      break;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        seq_len_ = 0;
        csi_ = byte == '[';
        linux_fn_ = false;
      } else if (alt_) {
        // After ESC ESC, anything but a sequence: the two were Alt+Esc, a
        // key of its own, and this byte starts afresh (a further ESC as a
        // new escape).
        Emit(KeyEvent::Key(0), out);
        if (byte != 27) {
          state_ = State::kGround;
          Ground(byte, out);
        }
      } else if (byte == 27) {
        // ESC ESC: Alt+Esc, or Alt before a sequence (ESC ESC [ A).
        alt_ = true;
      } else {
        alt_ = true;
        state_ = State::kGround;
        Ground(byte, out);
      }
      break;
    case State::kSequence:
      Sequence(byte, out);
      break;
    case State::kUtf8:
      Utf8(byte, out);
      break;
  }
  return out;
}

KeyEvents KeyDecoder::Quiet() {
  KeyEvents out;
  switch (state_) {
    case State::kGround:
      return out;
    case State::kEscape:
      // A lone ESC is the Esc key; after an Alt prefix it is Alt+Esc.
      Emit(KeyEvent::Key(alt_ ? 0 : 27), out);
      break;
    case State::kSequence:
    case State::kUtf8:
      Emit(KeyEvent::Key(0), out);  // unfinished: a key without a character
      break;
  }
  state_ = State::kGround;
  return out;
}

void KeyDecoder::Emit(KeyEvent e, KeyEvents& out) {
  if (alt_ && e.kind == KeyEvent::Kind::kKey) e.code = 0;
  alt_ = false;
  out.Add(e);
}

void KeyDecoder::Ground(uint8_t byte, KeyEvents& out) {
  if (byte == 27) {
    state_ = State::kEscape;
    return;
  }
  if (byte == 3) return Emit(KeyEvent::Break(), out);
  if (byte == 13 || byte == 10) return Emit(KeyEvent::Key(13), out);
  if (byte == 127 || byte == 8) return Emit(KeyEvent::Key(8), out);
  if (byte < 0x80) return Emit(KeyEvent::Key(byte), out);
  StartUtf8(byte, out);
}

// Well-formed UTF-8 only (base/utf8.h): no overlong forms, no surrogates,
// nothing above U+10FFFF.
void KeyDecoder::StartUtf8(uint8_t lead, KeyEvents& out) {
  const utf8::Lead l = utf8::LeadOf(lead);
  if (l.length < 2) return Emit(KeyEvent::Key(0), out);  // a stray continuation or an invalid lead
  need_ = static_cast<int>(l.length) - 1;
  cp_ = l.bits;
  lo_ = l.low;
  hi_ = l.high;
  state_ = State::kUtf8;
}

void KeyDecoder::Utf8(uint8_t byte, KeyEvents& out) {
  if (byte < lo_ || byte > hi_) {
    // Malformed: the character so far is a key without a character, and the
    // byte starts afresh.
    state_ = State::kGround;
    Emit(KeyEvent::Key(0), out);
    return Ground(byte, out);
  }
  cp_ = cp_ << 6 | (byte & 0x3F);
  lo_ = utf8::kContinuationLow;
  hi_ = utf8::kContinuationHigh;
  if (--need_ > 0) return;
  state_ = State::kGround;
  Emit(KeyEvent::Key(cp866::FromUnicode(cp_).value_or(0)), out);
}

// The body of ESC [ ... or ESC O ...: parameter bytes (0x30..0x3F) and
// intermediate bytes (0x20..0x2F) up to a final byte (0x40..0x7E).
void KeyDecoder::Sequence(uint8_t byte, KeyEvents& out) {
  // The Linux console's F1..F5, ESC [ [ A .. ESC [ [ E: a '[' right after
  // the CSI, then the final byte. After ESC O a '[' is the final byte.
  if (linux_fn_) {
    linux_fn_ = false;
    state_ = State::kGround;
    Emit(KeyEvent::Key(0), out);
    if (byte < 0x40 || byte > 0x7E) Ground(byte, out);  // no final byte: it stands on its own
    return;
  }
  if (byte == '[' && seq_len_ == 0 && csi_) {
    linux_fn_ = true;
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::kGround;
    return Emit(KeyEvent::Key(0), out);
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    if (++seq_len_ > kMaxSequence) {  // garbage: give up, decode afresh
      state_ = State::kGround;
      Emit(KeyEvent::Key(0), out);
    }
    return;
  }
  // Not part of a sequence (a control byte, DEL, UTF-8): the sequence ends
  // there and the byte stands on its own.
  state_ = State::kGround;
  Emit(KeyEvent::Key(0), out);
  Ground(byte, out);
}

}  // namespace tochki
