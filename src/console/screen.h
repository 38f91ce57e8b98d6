// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Screen: the emulated PC text screen, a grid of cells (a code page 866 byte
// and an attribute each) of Cols() x Rows(), with a 1-based cursor. The
// window (WindMin..WindMax) is always the whole grid, (1, 1) to (Cols(),
// Rows()), so it needs no state of its own; TextAttr is fixed at
// construction.
//
// Put(byte) follows the console rules:
//   13 CR   cursor to column 1
//   10 LF   cursor one row down; on the bottom row the grid scrolls instead
//           (top row lost, bottom row blank in TextAttr, cursor stays)
//    8 BS   cursor one column left; in column 1 it stays
//    7 BEL  a beep; cursor stays
//   other   its glyph in TextAttr at the cursor, cursor one right; past the
//           last column at once to column 1 of the next row (scrolling on
//           the bottom row)
// ClrScr() blanks every cell in TextAttr and homes the cursor.
//
// Pure: no terminal. What a renderer needs besides the cells themselves is
// recorded in Changes() (a clear, scrolls since it, beeps) and handed over,
// and reset, by TakeChanges() once per frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tochki {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenPos {
  int col = 1;  // 1 = leftmost
  int row = 1;  // 1 = top
  friend bool operator==(const ScreenPos&, const ScreenPos&) = default;
};

// What happened to the grid since the last frame, beyond cell contents.
struct ScreenChanges {
  bool cleared = false;  // ClrScr ran (scrolls counts only those after the last one)
  int scrolls = 0;       // rows scrolled up
  int beeps = 0;         // BEL bytes put
};

class Screen {
 public:
  // Light grey on black: the usual colours of a PC text screen.
  static constexpr uint8_t kDefaultAttr = 0x07;

  // cols, rows >= 1. Every cell blank in text_attr (its Blink bit, 128,
  // cleared), cursor at 1,1, no changes recorded.
  Screen(int cols, int rows, uint8_t text_attr = kDefaultAttr);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  uint8_t TextAttr() const { return text_attr_; }

  ScreenPos Cursor() const { return cursor_; }
  // Places the cursor (clamped into the grid); for start-up only.
  void SetCursor(ScreenPos pos);

  // The cell at col 1..Cols(), row 1..Rows().
  const Cell& At(int col, int row) const { return cells_[Index(col, row)]; }
  // The bytes of one row, all Cols() of them (trailing blanks included).
  std::string RowBytes(int row) const;

  void Put(uint8_t byte);
  void Put(std::string_view bytes);
  void ClrScr();

  const ScreenChanges& Changes() const { return changes_; }
  ScreenChanges TakeChanges();

 private:
  int Index(int col, int row) const { return (row - 1) * cols_ + (col - 1); }
  void LineFeed();
  void ScrollUp();

  int cols_;
  int rows_;
  uint8_t text_attr_;
  std::vector<Cell> cells_;
  ScreenPos cursor_;
  ScreenChanges changes_;
};

}  // namespace tochki
