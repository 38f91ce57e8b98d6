// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ConsoleIo: what the console operations need from the outside world. The
// terminal (platform/terminal.*) implements it over /dev/tty; the unit tests
// implement it with scripted keys and no terminal.
#pragma once

#include <cstdint>

namespace tochki {

class Screen;

class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;

  // The next key code (0..255) from the type-ahead, waiting for one if none
  // is there. Never returns on a hang-up (the terminal layer ends the run).
  virtual uint8_t WaitKey() = 0;

  // Moves whatever the terminal holds into the type-ahead without waiting,
  // and reports whether a Ctrl-Break (Ctrl-C) has arrived since the last
  // call. Called by PollBreak.
  virtual bool PollBreakKey() = 0;

  // Drops every key waiting in the type-ahead (the break discards them).
  virtual void DiscardTypeAhead() = 0;

  // One piece of output went onto the screen. The terminal shows it when
  // the user can see it: at the latest when the console next waits for a
  // key, or when the run ends.
  virtual void Show(Screen& screen) = 0;
};

}  // namespace tochki
