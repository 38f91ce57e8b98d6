// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A run as a picture in text, for a terminal: Unicode braille cells, each
// 2 dots wide and 4 tall, so a picture of C x R cells holds 2C x 4R dots.
// The sampling rectangle (dotted), the triangle's three sides and the
// circle are dot lines; every point 1 to max is one dot, and a cell that
// holds points is drawn in the colour of one of their verdicts (the
// Okabe-Ito colours of the SVG picture, as the nearest entries of the
// 256-colour palette). Under the picture: the window's x and y ranges, a
// legend line a verdict (its menu line and its count) and the area of the
// region as the points estimate it, with its 95 % interval, beside the
// exact area.
//
// Equal scale on both axes: a terminal's cell is about twice as tall as it
// is wide, and a braille cell splits it into 2 x 4 dots, so a dot is about
// as tall as it is wide. The picture therefore keeps one scale in dots per
// unit across and down, and the rows a picture C cells wide needs are
// those that hold the window's height at the width's scale.
//
// The colour of a cell that holds points of more than one verdict: the
// boundary's (2) always, so a boundary point is never hidden; else the
// rarer of outside and inside in the run (a tie: inside). Without colour a
// cell that holds points shows that verdict's digit in place of its dots,
// the digit its legend line starts with.
//
// Pure: strings in, strings out; every number finite and every dot inside
// the picture, whatever the inputs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/estimate.h"
#include "export/run_record.h"
#include "export/verdict_colours.h"
#include "run/run_state.h"

namespace tochki {

// The part of the plane a picture shows, and its size in cells. A point
// (x, y) falls on dot column floor((x - left) / (right - left) * 2 cols)
// and dot row floor((top - y) / (top - bottom) * 4 rows), counted from the
// top-left corner; right - left and top - bottom are in the ratio of
// 2 cols to 4 rows.
struct PlotWindow {
  double left = 0, right = 1, bottom = 0, top = 1;
  int cols = 1, rows = 1;
};

// The sampling rectangle with a margin of a tenth on every side (a side of
// 0: a square about the centre, two and a half radii wide, or 2 units),
// shown `cols` cells wide and as many rows as the equal scale needs, at
// most max_rows (the width then narrowed to keep the scale): at least one
// cell each way.
PlotWindow FitWindow(const RunState& s, int cols, int max_rows);

// The rows FitWindow would give a picture `cols` wide, with no bound.
int RowsForWidth(const RunState& s, int cols);

struct PlotCell {
  uint8_t dots = 0;     // braille dots: bit k is dot k + 1 of the Unicode cell
  int8_t verdict = -1;  // the verdict whose colour the cell shows; -1: no point
};

struct PlotPicture {
  PlotWindow window;
  std::vector<PlotCell> cells;                  // rows x cols, row by row from the top
  const PlotCell& At(int col, int row) const {  // 0-based
    return cells[static_cast<size_t>(row) * static_cast<size_t>(window.cols) +
                 static_cast<size_t>(col)];
  }
};

// The bit of the braille cell for the dot `dx` (0, 1) across and `dy`
// (0 to 3) down inside its cell.
constexpr uint8_t BrailleBit(int dx, int dy) {
  return static_cast<uint8_t>(1u << (dy == 3 ? 6 + dx : dx * 3 + dy));
}

// The dots and the colours of the run in this window; `verdict_counts`
// (CountVerdicts of the run) choose a cell's colour among its points'.
PlotPicture DrawPicture(const RunState& s, const std::array<uint32_t, 3>& verdict_counts,
                        const PlotWindow& window);

// The 256-colour palette entry (16 to 255: the colour cube and the greys,
// not the 16 colours each terminal sets its own way) nearest to #RRGGBB.
constexpr int NearestPaletteEntry(uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  int best = 16;
  long best_distance = -1;
  for (int entry = 16; entry < 256; ++entry) {
    int er = 0, eg = 0, eb = 0;
    if (entry < 232) {
      const int k = entry - 16;
      er = kLevels[static_cast<size_t>(k / 36)];
      eg = kLevels[static_cast<size_t>(k / 6 % 6)];
      eb = kLevels[static_cast<size_t>(k % 6)];
    } else {
      er = eg = eb = 8 + 10 * (entry - 232);
    }
    const long distance =
        long{r - er} * (r - er) + long{g - eg} * (g - eg) + long{b - eb} * (b - eb);
    if (best_distance < 0 || distance < best_distance) {
      best = entry;
      best_distance = distance;
    }
  }
  return best;
}

// The entries of the three verdicts' colours, worked out as the program
// is compiled.
constexpr std::array<int, 3> VerdictPaletteEntries() {
  std::array<int, 3> entries{};
  for (size_t v = 0; v < 3; ++v) entries[v] = NearestPaletteEntry(kVerdictColours[v]);
  return entries;
}

struct PlotStyle {
  bool colour = true;  // 256-colour SGR; else none at all
  // The screen under the picture is blank (cleared just before): runs of
  // blank cells may be passed over by moving the cursor. Else they are
  // blanks, as in a file.
  bool cursor_moves = false;
};

// The lines of text for a picture `width` cells wide, in at most
// `max_rows` rows in all, the picture taking at most max_picture_rows of
// them: the picture's rows, then the ranges, the legend and the estimate,
// each line at most `width` cells (a longer one wrapped), UTF-8, no line
// end. When the rows are too few the picture shrinks first, then the last
// text lines are left out. Colours are back to the default at the end of
// every line. `estimate` is EstimateArea(run): the legend shows its counts.
std::vector<std::string> PlotLines(const RunRecord& run, const AreaEstimate& estimate, int width,
                                   int max_rows, int max_picture_rows, PlotStyle style);

// The cells of a line of PlotLines: its UTF-8 characters, escape sequences
// aside (a cursor move forward counting as the cells it passes over).
int CellsOf(std::string_view line);

}  // namespace tochki
