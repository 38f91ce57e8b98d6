// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Renderer: draws the emulated Screen onto a terminal as the terminal's
// top-left region, sending only what differs between what the terminal
// shows and what the screen holds.
//
// It keeps a model of what the terminal shows (cells and cursor, including
// the pending-wrap state a terminal enters after a glyph in its last
// column). A frame is one byte string: BEL for each beep since the last
// frame, then the shortest of these ways to the screen's state:
//   - the changed cells alone, diffed against what is shown (a ClrScr of
//     the grid costs nothing of itself: the cells it blanked are drawn as
//     any other change);
//   - the scrolls since the last frame (and a view moved down) as LFs on
//     the terminal's bottom row, when that row is the view's bottom row, the
//     rows that stay brought up to date just before, in their places before
//     the scroll; then the changed cells;
//   - a clear of the whole display, then every non-blank cell.
// Changed cells go out as UTF-8 of their code page 866 glyphs, runs of them
// in one go; the tail of a row that became blank is erased to the end of
// the line. The terminal cursor is then placed on the emulated cursor.
// Cursor moves take the cheapest of: CR, LF (never on the bottom row), BS,
// a move right, rewriting cells the terminal already shows, and CUP; the
// terminal's own margin and wrap behaviour is never relied on (after a
// glyph in the last column only CR or CUP follow).
//
// The view: a terminal with fewer rows (columns) than the grid shows the
// rows (columns) that hold the cursor: the first one shown is the lowest
// that keeps the cursor on the terminal, so rows 1 to N while the cursor is
// within them. Cells beyond the grid on a larger terminal are never drawn:
// the clear at the first frame blanks them and nothing else touches them.
//
// Every escape sequence it emits:
//   ESC [ r ; c H   cursor to row r, column c (CUP); ESC [ r H for column 1
//                   and ESC [ H for row 1, column 1
//   ESC [ n C       cursor n columns right (CUF); ESC [ C for one
//   ESC [ K         erase from the cursor to the end of the line (EL)
//   ESC [ 2 J       erase the whole display (after ESC [ H)
// and the control bytes CR (13), LF (10), BS (8) and BEL (7).
//
// Colours: every cell is drawn in the terminal's default colours, which are
// TextAttr (no program can read a terminal's colours back), so no SGR is sent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace tochki {

class Renderer {
 public:
  // The terminal's size now. What it shows is unknown until the first
  // frame, which therefore clears it.
  Renderer(int term_cols, int term_rows);

  // The terminal's size changed (SIGWINCH). What it shows is unknown until
  // the next Repaint or frame (which then repaints whole).
  void SetTerminalSize(int term_cols, int term_rows);

  // The frame that would bring the terminal from what it shows to the
  // screen's state now, planned and kept until Sent(); the screen's changes
  // are looked at, not taken. Planning again replaces the plan.
  const std::string& Plan(const Screen& screen);
  // The frame planned last went to the terminal, which now shows what it
  // planned; takes the screen's changes. The screen must not have changed
  // since that Plan.
  void Sent(Screen& screen);
  // The whole view: clear, then every non-blank cell, then the cursor. What
  // the terminal shows from then on; takes the screen's changes.
  std::string Repaint(Screen& screen);

  // The grid cell shown in the terminal's top-left corner by the last frame.
  ScreenPos ViewOrigin() const { return {view_.left, view_.top}; }

  // What the terminal shows of the grid: the view's cells and the cursor.
  struct Picture {
    std::vector<Cell> cells;  // ViewCols() x ViewRows(), row by row
    int col = 1;              // terminal cursor, 1-based
    int row = 1;
    bool pending_wrap = false;  // a glyph went into the terminal's last column
  };
  struct View {
    int left = 1;  // grid column in terminal column 1
    int top = 1;   // grid row in terminal row 1
  };

 private:
  void Prepare(const Screen& screen);
  View ViewFor(ScreenPos cursor) const;
  int ViewCols() const { return std::min(cols_, term_cols_); }
  int ViewRows() const { return std::min(rows_, term_rows_); }
  std::string Diffed(Picture& p, const Screen& screen, View v) const;
  std::string Scrolled(Picture& p, const Screen& screen, View v, int count) const;
  std::string Cleared(Picture& p, const Screen& screen, View v) const;
  // Where the plan's candidate (bytes, picture) is shorter: it becomes the plan.
  void KeepShorter(std::string bytes, Picture& candidate);

  int term_cols_;
  int term_rows_;
  int cols_ = 0;  // the grid's size, taken from the first screen drawn
  int rows_ = 0;
  uint8_t attr_ = 0;    // the grid's TextAttr, the attribute of every cell shown
  bool known_ = false;  // picture_ and view_ are what the terminal shows
  Picture picture_;
  View view_;
  // The plan: its bytes (beeps aside), and what the terminal shows after them.
  std::string planned_;
  Picture planned_picture_;
  View planned_view_;
  Picture spare_;  // a candidate being drawn, kept for its storage
};

}  // namespace tochki
