// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// PageTerminal: the console's keyboard and screen on the page's terminal
// (xterm.js, 80 x 25 cells), through the page's imports (web/page_imports.h).
//
// The frames are the terminal build's: the renderer (console/render.h)
// plans each piece of output against what the terminal shows, and the plan
// goes to the page when the user can see it, before the program waits for a
// key and when the run ends (Flush). The page shows nothing while the
// program runs between two waits anyway, so there is no pacing of frames.
// The keys come as a terminal's bytes (xterm.js's onData), through the same
// type-ahead and key decoder (console/type_ahead.h), Esc's wait included.
// The terminal neither resizes nor stops, so there are no signals here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_io.h"
#include "console/render.h"
#include "console/screen.h"
#include "console/type_ahead.h"

namespace tochki {

class PageTerminal final : public ConsoleIo {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  explicit PageTerminal(Screen& screen) : screen_(&screen) {}

  uint8_t WaitKey() override;
  bool PollBreakKey() override;
  void DiscardTypeAhead() override;
  void Show(Screen& screen) override;
  void ShowOwnScreen(const OwnScreen* draw) override;
  void AddToOwnScreen(std::string_view bytes) override;

  // The output not yet on the page, sent now (the exit sequence's too).
  void Flush();

 private:
  // Feeds the type-ahead with `bytes` read at the clock's `now_us`.
  void Feed(const uint8_t* bytes, size_t length, int64_t now_us);
  // Whatever the page holds, into the type-ahead, without waiting; false if
  // it held nothing.
  bool TakeKeys();
  void Repaint();

  Screen* screen_;
  Renderer renderer_{kCols, kRows};
  TypeAhead keys_;
  bool changed_ = false;                   // output since the last frame went to the page
  const OwnScreen* own_screen_ = nullptr;  // drawn in place of the grid, if set
  std::string own_added_;                  // bytes drawn after it
};

}  // namespace tochki
