// Renderer: draws the emulated Screen onto a terminal as the terminal's
// top-left region, sending only what changed.
//
// It keeps a model of what the terminal shows (cells and cursor, including
// the pending-wrap state a terminal enters after a glyph in its last
// column) and turns the grid's changes into one byte string per piece of
// output, in this order:
//   1. BEL for each beep;
//   2. a clear, when the screen was cleared: ESC [ H ESC [ 2 J (the whole
//      display, outside the grid as well);
//   3. the scrolls as LFs on the terminal's bottom row, while the grid's row
//      count is the terminal's (the rows that stay are brought up to date
//      just before, in their places before the scroll); otherwise (resized
//      since) the moved rows are simply redrawn in step 4;
//   4. every changed cell, as UTF-8 of its code page 866 glyph, runs of them
//      written in one go;
//   5. the terminal cursor placed on the emulated cursor.
// Cursor moves take the cheapest of: CR, LF (never on the bottom row), BS,
// rewriting cells the terminal already shows, and CUP; the terminal's own
// margin and wrap behaviour is never relied on (after a glyph in the last
// column only CR or CUP follow).
//
// Every escape sequence it emits:
//   ESC [ r ; c H   cursor to row r, column c (CUP); ESC [ r H for column 1
//                   and ESC [ H for row 1, column 1
//   ESC [ 2 J       erase the whole display
// and the control bytes CR (13), LF (10), BS (8) and BEL (7).
//
// Colours: every cell is drawn in the terminal's default colours, which are
// TextAttr (no program can read a terminal's colours back), so no SGR is sent.
// Cells and rows beyond the terminal's current size are not drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace tochki {

class Renderer {
 public:
  // The terminal's size now. What it shows is unknown until the first
  // frame, which therefore clears it (a ClrScr does anyway).
  Renderer(int term_cols, int term_rows);

  // The terminal's size changed (SIGWINCH). What it shows is unknown until
  // the next Repaint or Frame (which then repaints whole).
  void SetTerminalSize(int term_cols, int term_rows);

  // One piece of output: the bytes that bring the terminal from what it
  // shows to the screen's state. Takes the screen's changes.
  std::string Frame(Screen& screen);
  // The whole screen, clipped to the terminal's size: clear, then every
  // non-blank cell, then the cursor. Takes the screen's changes.
  std::string Repaint(Screen& screen);

 private:
  void Clear(std::string& out);
  void Scroll(std::string& out, const Screen& screen, int count);
  void PaintChanged(std::string& out, const Screen& screen, int shift);
  void PutGlyph(std::string& out, uint8_t byte);
  void MoveTo(std::string& out, int col, int row);
  int RewriteCost(int from, int to, int row, int limit);
  void PlaceCursor(std::string& out, const Screen& screen);
  void Prepare(const Screen& screen);
  std::string RepaintBody(std::string out, const Screen& screen);
  Cell& Shown(int col, int row) { return shown_[(row - 1) * cols_ + (col - 1)]; }
  Cell Blank() const { return Cell{' ', attr_}; }

  int term_cols_;
  int term_rows_;
  int cols_ = 0;  // the grid's size, taken from the first screen drawn
  int rows_ = 0;
  uint8_t attr_ = 0;         // the grid's TextAttr, the attribute of every cell shown
  bool known_ = false;       // shown_ and the cursor model are what the terminal shows
  std::vector<Cell> shown_;  // the cell drawn in each grid cell, laid out as the grid's,
                             // so a row that did not change is skipped at one compare
  int cur_col_ = 1;          // terminal cursor, 1-based
  int cur_row_ = 1;
  bool pending_wrap_ = false;  // a glyph went into the terminal's last column
};

}  // namespace tochki
