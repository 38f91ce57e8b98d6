// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The terminal picture's raster: Unicode braille cells, each 2 dots wide
// and 4 tall, so a grid of C x R cells holds 2C x 4R dots. The sampling
// rectangle (dotted), the triangle's three sides and the circle are dot
// lines; every point 1 to max is one dot, and a cell that holds points
// takes the verdict of one of them, whose colour (or pattern) the text shows
// (export/plot.h).
//
// Equal scale on both axes: a terminal's cell is about twice as tall as it
// is wide, and a braille cell splits it into 2 x 4 dots, so a dot is about
// as tall as it is wide. The picture therefore keeps one scale in dots per
// unit across and down, and the rows a picture C cells wide needs are
// those that hold the window's height at the width's scale.
//
// The verdict of a cell that holds points of more than one: the
// boundary's (2) always, so a boundary point is never hidden; else the
// rarer of outside and inside in the run (a tie: inside).
//
// A cell that holds part of the triangle's sides or of the circle shows
// the outline, in the lines' own colour, over the points in it; but a
// point on the boundary (verdict 2) shows over the outline, so a boundary
// point is never hidden either (CellShows).
//
// Pure: every number finite and every dot inside the picture, whatever the
// inputs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "export/plane_window.h"
#include "run/run_state.h"

namespace tochki {

// A window shown in cols x rows cells. A point (x, y) falls on dot column
// floor((x - Left()) / width * 2 cols) and dot row
// floor((Top() - y) / height * 4 rows), counted from the top-left corner;
// width and height are in the ratio of 2 cols to 4 rows.
struct PlotGrid {
  PlaneWindow window;
  int cols = 1, rows = 1;
};

// The region's window (plane_window.h: the sampling rectangle, the
// triangle and the whole circle), widened to hold every point, shown
// `cols` cells wide and as many rows as the equal scale needs, at most
// max_rows (the width then narrowed to keep the scale): at least one cell
// each way.
PlotGrid FitGrid(const RunState& s, int cols, int max_rows);

// The same from the window the points need (PointsWindow), worked out
// once where several grids of one run are tried.
PlaneWindow PointsWindow(const RunState& s);
PlotGrid FitGrid(const PlaneWindow& points, int cols, int max_rows);

struct PlotCell {
  uint8_t dots = 0;     // braille dots: bit k is dot k + 1 of the Unicode cell
  uint8_t outline = 0;  // those of them on the triangle's sides or the circle
  int8_t verdict = -1;  // the verdict of the cell's points it shows; -1: no point
};

// What a cell is drawn as: the verdict of its points (0 to 2), or -1 for
// its lines alone (the outline, the sampling rectangle) or for a blank.
// A boundary point shows over the outline, the outline over the others.
constexpr int CellShows(const PlotCell& c) {
  if (c.verdict == 2) return 2;
  return c.outline != 0 ? -1 : c.verdict;
}

struct PlotPicture {
  PlotGrid grid;
  std::vector<PlotCell> cells;  // rows x cols, row by row from the top
  // The cell in column `col` of row `row`, both 0-based.
  const PlotCell& At(int col, int row) const { return cells[Index(col, row)]; }
  PlotCell& At(int col, int row) { return cells[Index(col, row)]; }

 private:
  size_t Index(int col, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(grid.cols) + static_cast<size_t>(col);
  }
};

// The bit of the braille cell for the dot `dx` (0, 1) across and `dy`
// (0 to 3) down inside its cell.
constexpr uint8_t BrailleBit(int dx, int dy) {
  return static_cast<uint8_t>(1u << (dy == 3 ? 6 + dx : dx * 3 + dy));
}

// The dots and the cells' verdicts of the run in this grid;
// `verdict_counts` (CountVerdicts of the run) choose the verdict a cell of
// several shows.
PlotPicture DrawPicture(const RunState& s, const std::array<uint32_t, 3>& verdict_counts,
                        const PlotGrid& grid);

}  // namespace tochki
