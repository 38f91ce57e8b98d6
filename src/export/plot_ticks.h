// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The tick values along the terminal picture's left and bottom edges: round
// numbers (1, 2 or 5 times a power of ten, the same step along an axis),
// written with the same decimals along an axis and the typeset minus
// (CommonDecimals, export/number_text.h), each in the cell of the picture
// that holds its value: the column floor((x - left) / (right - left) cols),
// the row floor((top - y) / (top - bottom) rows) from the top.
//
// Pure: every number finite and every tick inside its axis, whatever the
// range; none at all where no label fits.
#pragma once

#include <string>
#include <vector>

namespace tochki {

struct PlotTick {
  int cell = 0;  // the column (from the left) or the row (from the top)
  double value = 0;
  std::string text;
};

// The ticks along the bottom edge, `cols` cells wide, from the left, for labels centred on
// their columns: as many as leave two blanks between neighbours and at
// least 8 columns from tick to tick. A label may reach `room` cells into
// the margin left of the picture, never past its right edge.
std::vector<PlotTick> BottomTicks(double left, double right, int cols, int room);

// The ticks along the left edge, `rows` cells tall, at least 3 rows from
// tick to tick, from the top down.
std::vector<PlotTick> LeftTicks(double bottom, double top, int rows);

// Where a label of `cells` cells starts on the bottom edge for a tick in
// column `col` (0 at the picture's left edge; below 0 in the margin):
// centred on it, moved in to keep within the margin and the right edge.
int LabelStart(int col, int cells, int cols, int room);

}  // namespace tochki
