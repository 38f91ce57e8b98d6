// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "web/page_terminal.h"

#include <span>

#include "web/page_imports.h"

namespace tochki {

namespace {

// As many bytes as one read of the native terminal takes.
constexpr size_t kReadRoom = 256;

int64_t NowUs() {
  return static_cast<int64_t>(PageNowUs());
}

void Write(std::string_view bytes) {
  if (!bytes.empty()) PageWrite(bytes.data(), bytes.size());
}

}  // namespace

void PageTerminal::Feed(const uint8_t* bytes, size_t length, int64_t now_us) {
  keys_.Feed(std::span<const uint8_t>(bytes, length), now_us);
}

bool PageTerminal::TakeKeys() {
  if (!keys_.HasRoom()) return false;
  const int64_t now = NowUs();
  uint8_t buf[kReadRoom];
  const size_t n = PageTakeKeys(buf, sizeof buf);
  if (n == 0) return false;
  Feed(buf, n, now);
  return true;
}

uint8_t PageTerminal::WaitKey() {
  for (;;) {
    if (!keys_.Empty()) return keys_.Take();
    // A Ctrl-Break with no key behind it: a key without a character, so the
    // caller's break poll comes next.
    if (keys_.BreakNoted()) return 0;
    // A sequence in progress waits what is left of its time by the clock; a
    // wait that runs its course with no byte ends it.
    const int64_t left = keys_.WaitLeftUs(NowUs());
    const int32_t timeout_ms = left < 0 ? -1 : static_cast<int32_t>((left + 999) / 1000);
    // About to wait: the user sees the screen as it is.
    Flush();
    uint8_t buf[kReadRoom];
    const int64_t before = NowUs();
    const size_t n = keys_.HasRoom() ? PageWaitKeys(buf, sizeof buf, timeout_ms) : 0;
    if (n == 0) {
      keys_.TimedOut();
      continue;
    }
    // The bytes came no earlier than the wait began.
    const int64_t now = NowUs();
    Feed(buf, n, now > before ? now : before);
  }
}

bool PageTerminal::PollBreakKey() {
  while (TakeKeys()) {
  }
  keys_.Quiet(NowUs());
  return keys_.TakeBreak();
}

void PageTerminal::DiscardTypeAhead() {
  do {
    keys_.Clear();
  } while (TakeKeys());
  keys_.Clear();
}

void PageTerminal::Show(Screen& screen) {
  screen_ = &screen;
  changed_ = true;
}

void PageTerminal::Flush() {
  if (!changed_) return;
  changed_ = false;
  Write(renderer_.Plan(*screen_));
  renderer_.Sent(*screen_);
}

void PageTerminal::ShowOwnScreen(const OwnScreen* draw) {
  Flush();
  own_screen_ = draw;
  own_added_.clear();
  Repaint();
}

void PageTerminal::AddToOwnScreen(std::string_view bytes) {
  own_added_.append(bytes);
  Write(bytes);
}

// As the terminal build repaints: under an own screen the renderer's
// picture of the terminal is gone, so the grid, if ever drawn again, is
// drawn whole.
void PageTerminal::Repaint() {
  renderer_.SetTerminalSize(kCols, kRows);
  if (own_screen_ != nullptr) {
    Write("\x1b[H\x1b[2J" + (*own_screen_)(kCols, kRows) + own_added_);
    return;
  }
  Write(renderer_.Repaint(*screen_));
}

}  // namespace tochki
