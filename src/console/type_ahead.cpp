// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/type_ahead.h"

#include "console/line_editor.h"

namespace tochki {

namespace {

// The keys after which the line editor's line may hold fewer bytes than
// before: Enter, Backspace, Ctrl-S, Esc, Ctrl-A.
bool ShortensLine(uint8_t code) {
  return code == 13 || code == 8 || code == 19 || code == 27 || code == 1;
}

}  // namespace

void TypeAhead::Feed(std::span<const uint8_t> bytes, int64_t now_us) {
  for (uint8_t b : bytes) Add(decoder_.Feed(b));
  last_byte_us_ = now_us;
}

int64_t TypeAhead::WaitLeftUs(int64_t now_us) const {
  if (!decoder_.Pending()) return -1;
  const int64_t wait_ms = decoder_.InUtf8() ? waits_.utf8_ms : waits_.escape_ms;
  const int64_t left = last_byte_us_ + wait_ms * 1000 - now_us;
  return left < 0 ? 0 : left;
}

void TypeAhead::TimedOut() {
  if (decoder_.Pending()) Add(decoder_.Quiet());
}

void TypeAhead::Quiet(int64_t now_us) {
  if (WaitLeftUs(now_us) == 0) TimedOut();
}

uint8_t TypeAhead::Take() {
  const uint8_t code = keys_.front();
  keys_.pop_front();
  return code;
}

bool TypeAhead::TakeBreak() {
  const bool noted = break_noted_;
  break_noted_ = false;
  return noted;
}

void TypeAhead::Clear() {
  keys_.clear();
  decoder_ = KeyDecoder{};
  // Nothing is known of the line any more: no key is certain to be unused.
  printable_run_ = 0;
}

void TypeAhead::Add(const KeyEvents& events) {
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::kBreak) {
      break_noted_ = true;
      continue;
    }
    if (ShortensLine(e.code)) {
      printable_run_ = 0;
    } else if (e.code >= 32) {
      if (printable_run_ >= LineBuffer::kMaxTyped) continue;
      ++printable_run_;
    }
    keys_.push_back(e.code);
  }
}

}  // namespace tochki
