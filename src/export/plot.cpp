// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/cp866.h"
#include "export/area.h"
#include "export/svg.h"
#include "run/region_shape.h"
#include "run/verdict.h"

namespace tochki {
namespace {

// Where the window's centre lies and how much of the plane it must show.
using Extent = PlaneWindow;

// The sampling window (area.h), widened to hold every point: they lie in
// the rectangle, but for a rectangle at the bottom of the Real range, where
// a coordinate may round to 0. Every value is finite and none below 0, so
// widening after the window's floor gives what widening before it would.
Extent ExtentOf(const RunState& s) {
  Extent e = SamplingWindow(ShapeOf(s));
  const uint16_t count = std::min(s.max, PointTable::kSize);
  for (uint16_t k = 1; k <= count; ++k) {
    const double x = s.Tochka[k].X.ToDouble(), y = s.Tochka[k].Y.ToDouble();
    e.width = std::max(e.width, 2.2 * std::fabs(x - e.cx));
    e.height = std::max(e.height, 2.2 * std::fabs(y - e.cy));
  }
  if (!(e.width > 0 && e.height > 0 && std::isfinite(e.width) && std::isfinite(e.height))) {
    e.width = e.height = 2;
  }
  return e;
}

// Dots are square (see plot.h), so the rows for a width keep the ratio of
// the extent's height to its width in dots: 4 dots a row, 2 a column.
int RowsFor(const Extent& e, int cols) {
  const double rows = std::ceil(2.0 * cols * e.height / e.width / 4);
  return static_cast<int>(std::clamp(rows, 1.0, 1e6));
}

int ColsFor(const Extent& e, int rows) {
  const double cols = std::ceil(4.0 * rows * e.width / e.height / 2);
  return static_cast<int>(std::clamp(cols, 1.0, 1e6));
}

// The dots of a picture in dot coordinates: u across from the left edge,
// v down from the top edge, 2 cols by 4 rows of them.
class Dots {
 public:
  explicit Dots(PlotPicture& p)
      : p_(p),
        w_(p.window),
        across_(2 * w_.cols),
        down_(4 * w_.rows),
        su_(across_ / (w_.right - w_.left)) {}

  double U(double x) const { return (x - w_.left) / (w_.right - w_.left) * across_; }
  double V(double y) const { return (w_.top - y) / (w_.top - w_.bottom) * down_; }
  double UnitsToDots(double d) const { return d * su_; }

  // The dot holding (u, v), if the picture has one there; false otherwise.
  bool Set(double u, double v) {
    if (!(u >= 0 && u < across_ && v >= 0 && v < down_)) return false;
    SetDot(static_cast<int>(u), static_cast<int>(v));
    return true;
  }

  void SetDot(int u, int v) {
    if (u < 0 || v < 0 || u >= across_ || v >= down_) return;
    Cell(u / 2, v / 4).dots |= BrailleBit(u % 2, v % 4);
  }

  PlotCell& Cell(int col, int row) {
    return p_
        .cells[static_cast<size_t>(row) * static_cast<size_t>(w_.cols) + static_cast<size_t>(col)];
  }

  // Every dot of column u from the one holding v0 to the one holding v1.
  void Column(int u, double v0, double v1, bool dotted) {
    if (v0 > v1) std::swap(v0, v1);
    if (!(v1 >= 0 && v0 < down_)) return;
    const int first = static_cast<int>(std::floor(std::max(v0, 0.0)));
    const int last = static_cast<int>(std::floor(std::min(v1, down_ - 1.0)));
    for (int v = first; v <= last; ++v) {
      if (!dotted || v % 2 == 0) SetDot(u, v);
    }
  }

  // Every dot the segment from (u0, v0) to (u1, v1) passes through: for
  // each dot column it crosses, the dots between its v on entering and on
  // leaving the column. A point of the segment thus always lies on a dot
  // drawn. Dotted: every other dot along the longer direction.
  void Segment(double u0, double v0, double u1, double v1, bool dotted) {
    if (!(std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1))) return;
    if (u0 > u1) {
      std::swap(u0, u1);
      std::swap(v0, v1);
    }
    if (!(u1 >= 0 && u0 < across_)) return;
    const bool steep = std::fabs(v1 - v0) > std::fabs(u1 - u0);
    const int first = static_cast<int>(std::floor(std::max(u0, 0.0)));
    const int last = static_cast<int>(std::floor(std::min(u1, across_ - 1.0)));
    for (int u = first; u <= last; ++u) {
      if (dotted && !steep && u % 2 != 0) continue;
      const double a = std::max(u0, static_cast<double>(u));
      const double b = std::min(u1, static_cast<double>(u) + 1);
      const double t0 = u1 > u0 ? (a - u0) / (u1 - u0) : 0;
      const double t1 = u1 > u0 ? (b - u0) / (u1 - u0) : 1;
      Column(u, v0 + (v1 - v0) * t0, v0 + (v1 - v0) * t1, dotted && steep);
    }
  }

  // Every dot the circle of radius r (in dots) about (cu, cv) passes
  // through: in each dot column, the dots between the arc's v at the
  // column's two edges (and at its top or bottom, inside the column).
  void Circle(double cu, double cv, double r) {
    if (!(r > 0 && std::isfinite(r) && std::isfinite(cu) && std::isfinite(cv))) return;
    const double lo = std::max(cu - r, 0.0), hi = std::min(cu + r, static_cast<double>(across_));
    if (!(lo < hi)) return;
    const auto half = [&](double u) {
      const double d = u - cu;
      return std::sqrt(std::max(0.0, (r - d) * (r + d)));
    };
    for (int u = static_cast<int>(std::floor(lo)); u < across_ && u <= static_cast<int>(hi); ++u) {
      const double a = std::max(static_cast<double>(u), cu - r);
      const double b = std::min(static_cast<double>(u) + 1, cu + r);
      if (a > b) continue;
      const double ha = half(a), hb = half(b);
      const double hmin = std::min(ha, hb);
      const double hmax = (a <= cu && cu <= b) ? r : std::max(ha, hb);
      Column(u, cv - hmax, cv - hmin, false);
      Column(u, cv + hmin, cv + hmax, false);
    }
  }

 private:
  PlotPicture& p_;
  PlotWindow w_;
  int across_, down_;
  double su_;  // dots per unit, the same both ways
};

// Which verdict a cell holding several shows: see plot.h.
std::array<int8_t, 3> VerdictRanks(const std::array<uint32_t, 3>& counts) {
  // Lower rank wins. The boundary first; then the rarer of 0 and 1.
  const bool outside_rarer = counts[0] < counts[1];
  return {static_cast<int8_t>(outside_rarer ? 1 : 2), static_cast<int8_t>(outside_rarer ? 2 : 1),
          0};
}

// The sampling rectangle dotted (when it has a size: a side of 0 leaves a
// point, which the points' dots show), the triangle's sides and the circle.
void DrawRegion(Dots& d, const RegionShape& shape) {
  const SamplingRectangle& r = shape.rectangle;
  if (r.half_width > 0) {
    const double x0 = d.U(r.Left()), x1 = d.U(r.Right());
    const double y0 = d.V(r.Bottom()), y1 = d.V(r.Top());
    d.Segment(x0, y0, x1, y0, true);
    d.Segment(x0, y1, x1, y1, true);
    d.Segment(x0, y0, x0, y1, true);
    d.Segment(x1, y0, x1, y1, true);
  }
  if (shape.triangle) {
    const auto& [left, right, apex] = *shape.triangle;
    const double left_u = d.U(left.x), right_u = d.U(right.x), base = d.V(left.y);
    const double apex_u = d.U(apex.x), apex_v = d.V(apex.y);
    d.Segment(left_u, base, right_u, base, false);
    d.Segment(left_u, base, apex_u, apex_v, false);
    d.Segment(right_u, base, apex_u, apex_v, false);
  }
  if (shape.HasDisc()) {
    d.Circle(d.U(shape.centre.x), d.V(shape.centre.y), d.UnitsToDots(shape.radius));
  }
}

void DrawPoints(Dots& d, const RunState& s, const std::array<uint32_t, 3>& verdict_counts) {
  const std::array<int8_t, 3> rank = VerdictRanks(verdict_counts);
  const uint16_t count = std::min(s.max, PointTable::kSize);
  for (uint16_t k = 1; k <= count; ++k) {
    const Dot& point = s.Tochka[k];
    if (point.Flag > 2) continue;
    const double u = d.U(point.X.ToDouble()), v = d.V(point.Y.ToDouble());
    if (!d.Set(u, v)) continue;
    PlotCell& cell = d.Cell(static_cast<int>(u) / 2, static_cast<int>(v) / 4);
    if (cell.verdict < 0 || rank[point.Flag] < rank[static_cast<uint8_t>(cell.verdict)]) {
      cell.verdict = static_cast<int8_t>(point.Flag);
    }
  }
}

// ---- text ---------------------------------------------------------------

constexpr std::string_view kDefaultColour = "\x1b[39m";

std::string ColourOn(int entry) {
  return "\x1b[38;5;" + std::to_string(entry) + "m";
}

void AppendBraille(uint8_t dots, std::string& out) {
  // U+2800 + dots, in UTF-8: E2, A0 + the top two bits, 80 + the other six.
  out += '\xE2';
  out += static_cast<char>(0xA0 | (dots >> 6));
  out += static_cast<char>(0x80 | (dots & 0x3F));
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
  for (int col = 0; col < p.window.cols; ++col) {
    const PlotCell& c = p.At(col, row);
    if (c.dots == 0 && c.verdict < 0) {
      ++blanks;
      continue;
    }
    AppendGap(blanks, style.cursor_moves, out);
    blanks = 0;
    if (!style.colour) {
      if (c.verdict >= 0) {
        out += static_cast<char>('0' + c.verdict);
      } else {
        AppendBraille(c.dots, out);
      }
      continue;
    }
    const int want = c.verdict >= 0 ? palette[static_cast<uint8_t>(c.verdict)] : -1;
    if (want != colour) {
      out += want < 0 ? std::string(kDefaultColour) : ColourOn(want);
      colour = want;
    }
    AppendBraille(c.dots, out);
  }
  if (colour >= 0) out += kDefaultColour;
  return out;
}

// A number for the caption: `digits` significant digits, a true minus sign.
std::string Number(double v, int digits, bool keep_zeros) {
  if (!std::isfinite(v)) v = 0;
  char buf[48];
  (void)std::snprintf(buf, sizeof buf, keep_zeros ? "%#.*g" : "%.*g", digits, v + 0.0);
  std::string text = buf;
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\xE2\x88\x92");
  return text;
}

// Significant digits that tell a range's two ends apart: 4, or more for a
// range narrow against the magnitude of its ends (a tiny triangle far out).
int RangeDigits(double lo, double hi) {
  const double big = std::max(std::fabs(lo), std::fabs(hi)), width = hi - lo;
  if (!(big > 0 && width > 0)) return 4;
  return static_cast<int>(std::clamp(std::ceil(std::log10(big / width)) + 3, 4.0, 17.0));
}

std::string Utf8(std::string_view cp866_text) {
  std::string out;
  cp866::AppendUtf8(cp866_text, out);
  return out;
}

// Where the escape sequence that starts at `start` (ESC and its '[')
// ends: the index of its final byte, '@' to '~', or the line's size (or
// more) when the line ends first.
size_t EscapeEnd(std::string_view line, size_t start) {
  size_t end = start + 2;
  while (end < line.size() && !(line[end] >= '@' && line[end] <= '~')) ++end;
  return end;
}

// The line cut into lines of at most `width` cells: at the last blank
// that keeps a line within it (the blank dropped), or, in a word longer
// than the width, anywhere. Escape sequences stay with the cell before them.
std::vector<std::string> Wrapped(const std::string& line, int width) {
  std::vector<std::string> lines;
  std::string rest = line;
  while (CellsOf(rest) > width) {
    size_t cut = 0;                    // after the last cell that fits
    size_t blank = std::string::npos;  // the last blank that could end a line
    int cells = 0;
    for (size_t k = 0; k < rest.size();) {
      if (rest[k] == '\x1b') {
        k = EscapeEnd(rest, k) + 1;
        if (cells <= width) cut = k;
        continue;
      }
      if (rest[k] == ' ' && k > 0) blank = k;
      if (cells == width) break;
      size_t next = k + 1;
      while (next < rest.size() && (static_cast<uint8_t>(rest[next]) & 0xC0) == 0x80) ++next;
      ++cells;
      k = next;
      cut = k;
    }
    if (blank != std::string::npos) {
      lines.push_back(rest.substr(0, blank));
      rest.erase(0, blank + 1);
    } else {
      lines.push_back(rest.substr(0, cut));
      rest.erase(0, cut);
    }
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

PlotWindow FitWindow(const RunState& s, int cols, int max_rows) {
  const Extent e = ExtentOf(s);
  PlotWindow w;
  w.cols = std::max(cols, 1);
  w.rows = std::min(RowsFor(e, w.cols), std::max(max_rows, 1));
  w.cols = std::min(w.cols, ColsFor(e, w.rows));
  // Dots per unit: the scale at which the extent fits both ways.
  const double scale = std::min(2.0 * w.cols / e.width, 4.0 * w.rows / e.height);
  const double half_width = w.cols / scale, half_height = 2.0 * w.rows / scale;
  w.left = e.cx - half_width;
  w.right = e.cx + half_width;
  w.bottom = e.cy - half_height;
  w.top = e.cy + half_height;
  if (!(w.right > w.left)) w.right = w.left + 1;
  if (!(w.top > w.bottom)) w.top = w.bottom + 1;
  return w;
}

int RowsForWidth(const RunState& s, int cols) {
  return RowsFor(ExtentOf(s), std::max(cols, 1));
}

PlotPicture DrawPicture(const RunState& s, const std::array<uint32_t, 3>& verdict_counts,
                        const PlotWindow& window) {
  PlotPicture p;
  p.window = window;
  p.cells.assign(static_cast<size_t>(window.cols) * static_cast<size_t>(window.rows), PlotCell{});
  Dots d(p);
  DrawRegion(d, ShapeOf(s));
  DrawPoints(d, s, verdict_counts);
  return p;
}

namespace {

// The text lines under the picture of this window (as PlotLines has them,
// before wrapping); the legend's counts are the estimate's.
std::vector<std::string> PlotCaptionLines(const AreaEstimate& e, const PlotWindow& w, bool colour) {
  std::vector<std::string> lines;
  const int x_digits = RangeDigits(w.left, w.right), y_digits = RangeDigits(w.bottom, w.top);
  lines.push_back("x: " + Number(w.left, x_digits, false) + " \xE2\x80\xA6 " +
                  Number(w.right, x_digits, false) + "   y: " + Number(w.bottom, y_digits, false) +
                  " \xE2\x80\xA6 " + Number(w.top, y_digits, false));
  const std::array<uint32_t, 3>& counts = e.verdicts;
  constexpr std::array<int, 3> kPalette = VerdictPaletteEntries();
  size_t widest = 0;
  for (std::string_view menu : kVerdictNames) widest = std::max(widest, menu.size());
  const size_t count_width = std::to_string(std::max({counts[0], counts[1], counts[2]})).size();
  for (size_t v = 0; v < 3; ++v) {
    std::string text = Utf8(kVerdictNames[v]);
    // The menu line's digit in its verdict's colour: the legend's mark.
    if (colour)
      text =
          ColourOn(kPalette[v]) + text.substr(0, 1) + std::string(kDefaultColour) + text.substr(1);
    const std::string number = std::to_string(counts[v]);
    text.append(widest - kVerdictNames[v].size() + 1 + count_width - number.size(), ' ');
    lines.push_back(text + number);
  }
  std::string estimate = "площадь по точкам (1 и 2): ";
  if (e.count == 0) {
    estimate += "нет точек";
  } else {
    estimate += Number(e.estimate, 5, true) + ", 95 %: " + Number(e.low, 5, true) +
                " \xE2\x80\xA6 " + Number(e.high, 5, true);
  }
  lines.push_back(estimate);
  lines.push_back("точно: " + Number(e.exact, 5, true));
  return lines;
}

std::vector<std::string> WrappedCaption(const AreaEstimate& estimate, const PlotWindow& window,
                                        int width, bool colour) {
  std::vector<std::string> text;
  for (const std::string& line : PlotCaptionLines(estimate, window, colour)) {
    for (std::string& part : Wrapped(line, width)) text.push_back(std::move(part));
  }
  return text;
}

}  // namespace

std::vector<std::string> PlotLines(const RunRecord& run, const AreaEstimate& estimate, int width,
                                   int max_rows, int max_picture_rows, PlotStyle style) {
  width = std::max(width, 1);
  const RunState& s = run.state;
  // The caption names the window's ranges, and the window's rows are those
  // the caption leaves: the caption of the largest window first, then that
  // of the window the rows left give (its lines no more than before, as
  // its numbers are no longer).
  PlotWindow window = FitWindow(s, width, max_picture_rows);
  std::vector<std::string> text = WrappedCaption(estimate, window, width, style.colour);
  const int picture_rows = std::min(max_picture_rows, max_rows - static_cast<int>(text.size()));
  std::vector<std::string> lines;
  if (picture_rows >= 1) {
    const PlotWindow fitted = FitWindow(s, width, picture_rows);
    if (fitted.rows != window.rows || fitted.cols != window.cols) {
      window = fitted;
      std::vector<std::string> again = WrappedCaption(estimate, window, width, style.colour);
      if (again.size() <= text.size()) text = std::move(again);
    }
    const PlotPicture p = DrawPicture(s, estimate.verdicts, window);
    constexpr std::array<int, 3> kPalette = VerdictPaletteEntries();
    for (int row = 0; row < p.window.rows; ++row)
      lines.push_back(PictureRow(p, row, style, kPalette));
  }
  for (std::string& line : text) {
    if (static_cast<int>(lines.size()) >= max_rows) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

int CellsOf(std::string_view line) {
  int cells = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    const auto c = static_cast<uint8_t>(line[k]);
    if (c == 0x1b) {
      const size_t end = EscapeEnd(line, k);
      if (end < line.size() && line[end] == 'C') {
        const std::string_view digits = line.substr(k + 2, end - k - 2);
        cells += digits.empty() ? 1 : std::atoi(std::string(digits).c_str());
      }
      k = end;
      continue;
    }
    if ((c & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

}  // namespace tochki
