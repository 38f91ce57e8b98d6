// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ConsoleIo: what the console operations need from the outside world. The
// terminal (platform/terminal.*) implements it over /dev/tty; the unit tests
// implement it with scripted keys and no terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

  // A screen of the run's own beyond the grid, for the terminal's size
  // (the picture after the listing): its bytes for a terminal of `cols` x
  // `rows` cells, drawn from the top-left corner of the cleared display,
  // colours back to the default at its end.
  using OwnScreen = std::function<std::string(int cols, int rows)>;

  // Clears the display and draws `draw`'s screen, now and at every repaint
  // (a resize, a continue after a stop) until the run ends; the grid is
  // not drawn again. Nothing where there is no display.
  virtual void ShowOwnScreen(const OwnScreen* draw) { (void)draw; }
  // Bytes drawn after the own screen's, at the cursor it left (the echo of
  // a Ctrl-Break).
  virtual void AddToOwnScreen(std::string_view bytes) { (void)bytes; }
};

}  // namespace tochki
