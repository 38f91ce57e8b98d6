// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/cp866.h"
#include "base/utf8.h"
#include "export/number_text.h"
#include "export/plot_raster.h"
#include "export/text_cells.h"
#include "run/verdict.h"

namespace tochki {
namespace {

constexpr std::string_view kDefaultColour = "\x1b[39m";

std::string ColourOn(int entry) {
  return "\x1b[38;5;" + std::to_string(entry) + "m";
}

// The Braille pattern of the eight dots: U+2800 + dots.
void AppendBraille(uint8_t dots, std::string& out) {
  utf8::Append(0x2800 + dots, out);
}

// Blank cells before the next glyph: blanks, or a cursor move where it is
// shorter and the screen below is known blank.
void AppendGap(int blanks, bool cursor_moves, std::string& out) {
  if (blanks <= 0) return;
  const std::string move = "\x1b[" + (blanks == 1 ? std::string() : std::to_string(blanks)) + "C";
  if (cursor_moves && move.size() < static_cast<size_t>(blanks)) {
    out += move;
  } else {
    out.append(static_cast<size_t>(blanks), ' ');
  }
}

std::string PictureRow(const PlotPicture& p, int row, PlotStyle style,
                       const std::array<int, 3>& palette) {
  std::string out;
  int blanks = 0;
  int colour = -1;  // the palette entry in force, -1: the default colour
  for (int col = 0; col < p.grid.cols; ++col) {
    const PlotCell& c = p.At(col, row);
    const int shows = CellShows(c);
    if (c.dots == 0 && shows < 0) {
      ++blanks;
      continue;
    }
    AppendGap(blanks, style.cursor_moves, out);
    blanks = 0;
    if (!style.colour) {
      AppendBraille(shows >= 0 ? kVerdictPatterns[static_cast<size_t>(shows)] : c.dots, out);
      continue;
    }
    const int want = shows >= 0 ? palette[static_cast<size_t>(shows)] : kLinePaletteEntry;
    if (want != colour) {
      out += ColourOn(want);
      colour = want;
    }
    AppendBraille(c.dots, out);
  }
  if (colour >= 0) out += kDefaultColour;
  return out;
}

// A legend line's mark: its braille cell, in the palette entry with colour.
std::string Mark(uint8_t dots, int entry, bool colour) {
  std::string out = colour ? ColourOn(entry) : std::string();
  AppendBraille(dots, out);
  if (colour) out += kDefaultColour;
  return out + " ";
}

// Significant digits that tell a range's two ends apart: 4, or more for a
// range narrow against the magnitude of its ends (a tiny triangle far out).
int RangeDigits(double lo, double hi) {
  const double big = std::max(std::fabs(lo), std::fabs(hi)), width = hi - lo;
  if (!(big > 0 && width > 0)) return 4;
  return static_cast<int>(std::clamp(std::ceil(std::log10(big / width)) + 3, 4.0, 17.0));
}

// An area in the caption: five significant digits, the zeros kept, so
// that the estimate, its interval and the exact area show the same precision.
std::string AreaText(double area) {
  return SignificantText(area, 5, TrailingZeros::kKept);
}

std::string Utf8(std::string_view cp866_text) {
  std::string out;
  cp866::AppendUtf8(cp866_text, out);
  return out;
}

// The text lines under the picture of this window (as PlotLines has them,
// before wrapping); the legend's counts are the estimate's.
std::vector<std::string> PlotCaptionLines(const AreaEstimate& e, const PlaneWindow& w,
                                          bool colour) {
  std::vector<std::string> lines;
  const double left = w.Left(), right = w.Right(), bottom = w.Bottom(), top = w.Top();
  const int x_digits = RangeDigits(left, right), y_digits = RangeDigits(bottom, top);
  constexpr TrailingZeros kEnds = TrailingZeros::kDropped;
  lines.push_back("x: " + SignificantText(left, x_digits, kEnds) + " \xE2\x80\xA6 " +
                  SignificantText(right, x_digits, kEnds) +
                  "   y: " + SignificantText(bottom, y_digits, kEnds) + " \xE2\x80\xA6 " +
                  SignificantText(top, y_digits, kEnds));
  const std::array<uint32_t, 3>& counts = e.verdicts;
  constexpr std::array<int, 3> kPalette = VerdictPaletteEntries();
  size_t widest = 0;
  for (std::string_view menu : kVerdictNames) widest = std::max(widest, menu.size());
  const size_t count_width = std::to_string(std::max({counts[0], counts[1], counts[2]})).size();
  for (size_t v = 0; v < 3; ++v) {
    const std::string number = std::to_string(counts[v]);
    std::string text = Mark(colour ? kColourMark : kVerdictPatterns[v], kPalette[v], colour) +
                       Utf8(kVerdictNames[v]);
    text.append(widest - kVerdictNames[v].size() + 1 + count_width - number.size(), ' ');
    lines.push_back(text + number);
  }
  lines.push_back(Mark(kLinesMark, kLinePaletteEntry, colour) +
                  "стороны треугольника и окружность");
  std::string estimate = "площадь по точкам (1 и 2): ";
  if (e.count == 0) {
    estimate += "нет точек";
  } else {
    estimate +=
        AreaText(e.estimate) + ", 95 %: " + AreaText(e.low) + " \xE2\x80\xA6 " + AreaText(e.high);
  }
  lines.push_back(estimate);
  lines.push_back("точно: " + AreaText(e.exact));
  return lines;
}

std::vector<std::string> WrappedCaption(const AreaEstimate& estimate, const PlaneWindow& window,
                                        int width, bool colour) {
  std::vector<std::string> text;
  for (const std::string& line : PlotCaptionLines(estimate, window, colour)) {
    for (std::string& part : Wrapped(line, width)) text.push_back(std::move(part));
  }
  return text;
}

}  // namespace

namespace {

// The grid the picture is drawn in, if there is room for one, and the text
// under it.
struct PlotLayout {
  std::optional<PlotGrid> grid;
  std::vector<std::string> text;
};

// The caption names the window's ranges, and the picture takes the rows the
// caption leaves: the largest grid whose own caption fits under it. A
// smaller grid's ranges may take more digits and so more lines, so the grid
// shrinks until its caption fits. With no room for a picture, the caption
// of the largest grid alone.
PlotLayout LayOut(const RunState& s, const AreaEstimate& estimate, int width, const PlotSize& size,
                  bool colour) {
  PlotGrid grid = FitGrid(s, width, size.picture_rows);
  std::vector<std::string> whole = WrappedCaption(estimate, grid.window, width, colour);
  if (size.picture_rows < 1) return {std::nullopt, std::move(whole)};
  std::vector<std::string> text = whole;
  for (;;) {
    const int rows_left = size.rows - static_cast<int>(text.size());
    if (grid.rows <= rows_left) return {grid, std::move(text)};
    if (rows_left < 1) return {std::nullopt, std::move(whole)};
    grid = FitGrid(s, width, rows_left);  // fewer rows than before: this ends
    text = WrappedCaption(estimate, grid.window, width, colour);
  }
}

}  // namespace

std::vector<std::string> PlotLines(const RunRecord& run, const AreaEstimate& estimate,
                                   const PlotSize& size, PlotStyle style) {
  const int width = std::max(size.width, 1);
  const RunState& s = run.state;
  PlotLayout layout = LayOut(s, estimate, width, size, style.colour);
  std::vector<std::string> lines;
  if (layout.grid) {
    const PlotPicture p = DrawPicture(s, estimate.verdicts, *layout.grid);
    constexpr std::array<int, 3> kPalette = VerdictPaletteEntries();
    for (int row = 0; row < p.grid.rows; ++row)
      lines.push_back(PictureRow(p, row, style, kPalette));
  }
  for (std::string& line : layout.text) {
    if (static_cast<int>(lines.size()) >= size.rows) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tochki
