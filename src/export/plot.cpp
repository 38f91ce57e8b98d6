// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/cp866.h"
#include "base/digits.h"
#include "export/number_text.h"
#include "export/plot_raster.h"
#include "export/plot_ticks.h"
#include "export/text_cells.h"
#include "run/verdict.h"

namespace tochki {
namespace {

constexpr std::string_view kDefaultColour = "\x1b[39m";

// The colours a style draws in: the verdicts' and the lines' (-1: the
// terminal's own colour).
struct Palette {
  std::array<int, 3> verdicts;
  int lines;
  int colours;  // 256: palette entries; 8: basic colours
};

Palette PaletteFor(PlotStyle style) {
  if (style.colours == 8) return {BasicVerdictColours(), -1, 8};
  return {VerdictPaletteEntries(), kLinePaletteEntry, 256};
}

// The longest colour change: ESC [ 3 8 ; 5 ; and three digits, m.
constexpr size_t kLongestColour = 11;

// The SGR that sets the palette's `entry` (-1: the terminal's own colour),
// written at `at`; returns where it ends.
char* PutColour(int entry, int colours, char* at) {
  if (entry < 0) return std::copy(kDefaultColour.begin(), kDefaultColour.end(), at);
  const std::string_view start =
      colours == 8 ? std::string_view("\x1b[3") : std::string_view("\x1b[38;5;");
  at = std::copy(start.begin(), start.end(), at);
  char digits[3];  // an entry is 1 to 6 or 16 to 255
  const char* const first = PutDecimal(static_cast<uint64_t>(entry), 1, digits + sizeof digits);
  at = std::copy(first, static_cast<const char*>(digits + sizeof digits), at);
  *at++ = 'm';
  return at;
}

std::string ColourOn(int entry, int colours) {
  char sgr[kLongestColour];
  return {sgr, PutColour(entry, colours, sgr)};
}

// The Braille pattern of the eight dots: U+2800 + dots, in UTF-8 E2, then
// A0 with the top two dots, then 80 with the other six; written at `at`.
char* PutBraille(uint8_t dots, char* at) {
  at[0] = '\xE2';
  at[1] = static_cast<char>(0xA0 | dots >> 6);
  at[2] = static_cast<char>(0x80 | (dots & 0x3F));
  return at + 3;
}

void AppendBraille(uint8_t dots, std::string& out) {
  char bytes[3];
  out.append(bytes, PutBraille(dots, bytes));
}

// Whether blank cells before the next glyph are passed over by a cursor
// move (ESC [ n C): where it is shorter and the screen below is known
// blank, its size counted before anything is written. One cell is a blank
// (ESC [ C takes three). A gap thus never takes more bytes than its cells.
bool GapAsMove(int blanks, bool cursor_moves) {
  if (!cursor_moves || blanks <= 1) return false;
  int move = 3;  // ESC [ and C
  for (int n = blanks; n > 0; n /= 10) ++move;
  return move < blanks;
}

// The gap of `blanks` cells (at least one), written at `at`: at most
// `blanks` bytes.
char* PutGap(int blanks, bool cursor_moves, char* at) {
  if (!GapAsMove(blanks, cursor_moves)) return std::fill_n(at, blanks, ' ');
  char digits[10];
  const char* const first = PutDecimal(static_cast<uint64_t>(blanks), 1, digits + sizeof digits);
  *at++ = '\x1b';
  *at++ = '[';
  at = std::copy(first, static_cast<const char*>(digits + sizeof digits), at);
  *at++ = 'C';
  return at;
}

void AppendGap(int blanks, bool cursor_moves, std::string& out) {
  if (blanks <= 0) return;
  if (GapAsMove(blanks, cursor_moves)) {
    out.append("\x1b[").append(std::to_string(blanks)).push_back('C');
    return;
  }
  out.append(static_cast<size_t>(blanks), ' ');
}

// The most bytes a picture row of `cols` cells takes: each cell a colour
// change and its three bytes (a blank cell's share of a gap is at most its
// byte), and the default colour back at the end.
size_t PictureRowRoom(int cols) {
  return static_cast<size_t>(cols) * (kLongestColour + 3) + kDefaultColour.size();
}

// The picture's row `row`, written at `at` (PictureRowRoom bytes at most);
// returns where it ends.
char* PutPictureRow(const PlotPicture& p, int row, PlotStyle style, const Palette& palette,
                    char* at) {
  int blanks = 0;
  int colour = -1;  // the palette entry in force, -1: the default colour
  const PlotCell* const cells = &p.At(0, row);
  for (int col = 0; col < p.grid.cols; ++col) {
    const PlotCell& c = cells[col];
    // A cell without dots is blank: a point's dot and the outline's are
    // among its dots (plot_raster.h), so it shows no verdict.
    if (c.dots == 0) {
      ++blanks;
      continue;
    }
    const int shows = CellShows(c);
    if (blanks > 0) at = PutGap(blanks, style.cursor_moves, at);
    blanks = 0;
    if (!style.colour) {
      at = PutBraille(shows >= 0 ? kVerdictPatterns[static_cast<size_t>(shows)] : c.dots, at);
      continue;
    }
    const int want = shows >= 0 ? palette.verdicts[static_cast<size_t>(shows)] : palette.lines;
    if (want != colour) {
      at = PutColour(want, palette.colours, at);
      colour = want;
    }
    at = PutBraille(c.dots, at);
  }
  if (colour >= 0) at = std::copy(kDefaultColour.begin(), kDefaultColour.end(), at);
  return at;
}

// A legend line's mark: its braille cell, in the palette's `entry` with
// colour (-1: the terminal's own colour).
std::string Mark(uint8_t dots, int entry, const Palette* colour) {
  const bool sgr = colour != nullptr && entry >= 0;
  std::string out = sgr ? ColourOn(entry, colour->colours) : std::string();
  AppendBraille(dots, out);
  if (sgr) out += kDefaultColour;
  return out + " ";
}

// An area in the caption: five significant digits, the zeros kept, so
// that the estimate, its interval and the exact area show the same precision.
std::string AreaText(double area) {
  return SignificantText(area, 5, TrailingZeros::kKept);
}

// A blank the caption is never wrapped at: between a number and its unit,
// and inside an interval. It is written as a blank once the lines are cut.
constexpr std::string_view kGlue = "\u00A0";

std::string Glued(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = text.find(kGlue); at != std::string_view::npos; at = text.find(kGlue)) {
    out.append(text.substr(0, at)).push_back(' ');
    text.remove_prefix(at + kGlue.size());
  }
  out.append(text);
  return out;
}

// The lines under the picture (before wrapping): the legend, its counts
// the estimate's, and the area.
std::vector<std::string> PlotCaptionLines(const AreaEstimate& e, int width, PlotStyle style) {
  std::vector<std::string> lines;
  const std::array<uint32_t, 3>& counts = e.verdicts;
  const bool colour = style.colour;
  const Palette palette = PaletteFor(style);
  const Palette* in_colour = colour ? &palette : nullptr;
  size_t widest = 0;
  for (std::string_view menu : kVerdictNames) widest = std::max(widest, menu.size());
  const size_t count_width = std::to_string(std::max({counts[0], counts[1], counts[2]})).size();
  // The counts in a column where the widest line fits the width (its mark,
  // its menu line, a blank and the count); else a blank before each.
  const bool column = static_cast<int>(2 + widest + 1 + count_width) <= width;
  for (size_t v = 0; v < 3; ++v) {
    const std::string number = std::to_string(counts[v]);
    std::string text =
        Mark(colour ? kColourMark : kVerdictPatterns[v], palette.verdicts[v], in_colour) +
        cp866::ToUtf8(kVerdictNames[v]);
    if (column) {
      text.append(widest - kVerdictNames[v].size() + 1 + count_width - number.size(), ' ');
    } else {
      text += kGlue;  // the count wrapped with the last word, never alone
    }
    lines.push_back(text + number);
  }
  lines.push_back(Mark(kLinesMark, palette.lines, in_colour) + "стороны треугольника и окружность");
  std::string estimate = "площадь по точкам (1\u00A0и\u00A02): ";
  if (e.count == 0) {
    estimate += "нет точек";
  } else {
    estimate += AreaText(e.estimate) + ", 95\u00A0%:\u00A0" + AreaText(e.low) + "\u00A0…\u00A0" +
                AreaText(e.high);
  }
  lines.push_back(estimate);
  lines.push_back("точно: " + AreaText(e.exact));
  return lines;
}

// The lines wrapped to the width between words, never at a glued blank.
void AppendWrapped(const std::string& line, int width, std::vector<std::string>& out) {
  // A line that fits is its own one part (what Wrapped gives), without the
  // copies.
  if (CellsOf(line) <= width) {
    out.push_back(Glued(line));
    return;
  }
  for (const std::string& part : Wrapped(line, width)) out.push_back(Glued(part));
}

// What the picture shows, as the SVG picture's title says it.
std::string TitleLine(const AreaEstimate& e) {
  return "Площадь треугольника без круга методом Монте-Карло, точек:\u00A0" +
         std::to_string(e.count);
}

// The grid the picture is drawn in, the cells left of it for the left
// edge's labels (the edge's line is one more), and the ticks.
struct PlotAxes {
  PlotGrid grid;
  int margin = 0;
  std::vector<PlotTick> left, bottom;
};

// The left edge's labels take as many cells as the widest of them, and the
// picture the columns they leave: the margin grows until the labels of the
// grid it leaves fit in it (twice or three times at most), and with labels
// wider than a third of the width there are none.
PlotAxes FitAxes(const RunState& s, int width, int picture_rows) {
  PlotAxes a;
  const PlaneWindow points = PointsWindow(s);  // the same for every grid tried
  int widest = 0;                              // the cells of the widest label
  for (int tries = 0; tries < 4; ++tries) {
    a.grid = FitGrid(points, width - a.margin - 1, picture_rows);
    a.left = LeftTicks(a.grid.window.Bottom(), a.grid.window.Top(), a.grid.rows);
    widest = 0;
    for (const PlotTick& t : a.left) widest = std::max(widest, CellsOf(t.text));
    if (widest <= a.margin) break;
    a.margin = widest;
  }
  if (widest > a.margin || a.margin > width / 3) {
    a.margin = 0;
    a.grid = FitGrid(points, width - 1, picture_rows);
    a.left.clear();
  }
  a.bottom = BottomTicks(a.grid.window.Left(), a.grid.window.Right(), a.grid.cols, a.margin + 1);
  return a;
}

// The picture's rows behind the left edge: a label right-aligned in the
// margin and a tick where the edge has one, the edge's line elsewhere.
std::vector<std::string> EdgedRows(const PlotPicture& p, const PlotAxes& a, PlotStyle style) {
  const Palette palette = PaletteFor(style);
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(p.grid.rows));
  // Each row's cells are written here first, then copied once behind its
  // edge.
  std::string cells(PictureRowRoom(p.grid.cols), '\0');
  size_t next = 0;
  for (int row = 0; row < p.grid.rows; ++row) {
    const size_t n =
        static_cast<size_t>(PutPictureRow(p, row, style, palette, cells.data()) - cells.data());
    const bool tick = next < a.left.size() && a.left[next].cell == row;
    const std::string_view label = tick ? std::string_view(a.left[next++].text) : "";
    std::string line;
    // The margin's blanks (or fewer bytes), the label, the edge and the cells.
    line.reserve(static_cast<size_t>(a.margin) + label.size() + 3 + n);
    AppendGap(a.margin - CellsOf(label), style.cursor_moves, line);
    line += label;
    line += tick ? "┤" : "│";
    line.append(cells.data(), n);
    rows.push_back(std::move(line));
  }
  return rows;
}

// The bottom edge's line, its ticks, and the line of their labels.
std::array<std::string, 2> BottomEdge(const PlotAxes& a, PlotStyle style) {
  std::string edge;
  edge.reserve(static_cast<size_t>(a.margin) + 3 * (static_cast<size_t>(a.grid.cols) + 1));
  edge.append(static_cast<size_t>(a.margin), ' ');
  edge += "└";
  size_t next = 0;
  for (int col = 0; col < a.grid.cols; ++col) {
    const bool tick = next < a.bottom.size() && a.bottom[next].cell == col;
    edge += tick ? "┬" : "─";
    if (tick) ++next;
  }
  std::string labels;
  int at = 0;  // the cell the labels' line has reached
  for (const PlotTick& t : a.bottom) {
    const int cells = CellsOf(t.text);
    const int start = a.margin + 1 + LabelStart(t.cell, cells, a.grid.cols, a.margin + 1);
    AppendGap(start - at, style.cursor_moves, labels);
    labels += t.text;
    at = start + cells;
  }
  return {edge, labels};
}

// The text of a picture too narrow to draw: said once.
std::vector<std::string> TooNarrow(int width) {
  std::vector<std::string> lines;
  AppendWrapped("Для рисунка нужно не меньше " + std::to_string(kNarrowestPicture) +
                    " столбцов, а их " + std::to_string(width) + ".",
                width, lines);
  return lines;
}

}  // namespace

std::vector<std::string> PlotLines(const RunRecord& run, const AreaEstimate& estimate,
                                   const PlotSize& size, PlotStyle style) {
  const int width = std::max(size.width, 1);
  std::vector<std::string> lines;
  if (width < kNarrowestPicture) {
    lines = TooNarrow(width);
  } else {
    std::vector<std::string> title, caption;
    AppendWrapped(TitleLine(estimate), width, title);
    for (const std::string& line : PlotCaptionLines(estimate, width, style))
      AppendWrapped(line, width, caption);
    // The picture takes the rows the title, its two lines of the bottom
    // edge and the caption leave it, two at least.
    const long rows_left =
        static_cast<long>(size.rows) - static_cast<long>(title.size() + caption.size()) - 2;
    const int picture_rows = static_cast<int>(std::min<long>(size.picture_rows, rows_left));
    lines = std::move(title);
    if (picture_rows >= 2) {
      const PlotAxes axes = FitAxes(run.state, width, picture_rows);
      // The title, the picture's rows, the bottom edge and the caption.
      lines.reserve(lines.size() + static_cast<size_t>(axes.grid.rows) + 2 + caption.size());
      const PlotPicture p = DrawPicture(run.state, estimate.verdicts, axes.grid);
      for (std::string& row : EdgedRows(p, axes, style)) lines.push_back(std::move(row));
      for (std::string& line : BottomEdge(axes, style)) lines.push_back(std::move(line));
    }
    for (std::string& line : caption) lines.push_back(std::move(line));
  }
  if (lines.size() > static_cast<size_t>(std::max(size.rows, 0))) {
    lines.resize(static_cast<size_t>(std::max(size.rows, 0)));
  }
  return lines;
}

}  // namespace tochki
