// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plot_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "run/region_shape.h"

namespace tochki {
namespace {

// Dots are square (see plot_raster.h), so the rows for a width keep the
// ratio of the window's height to its width in dots: 4 dots a row, 2 a
// column.
int RowsFor(const PlaneWindow& e, int cols) {
  const double rows = std::ceil(2.0 * cols * e.height / e.width / 4);
  return static_cast<int>(std::clamp(rows, 1.0, 1e6));
}

int ColsFor(const PlaneWindow& e, int rows) {
  const double cols = std::ceil(4.0 * rows * e.width / e.height / 2);
  return static_cast<int>(std::clamp(cols, 1.0, 1e6));
}

// The dots of a picture in dot coordinates: u across from the left edge,
// v down from the top edge, 2 cols by 4 rows of them.
class Dots {
 public:
  explicit Dots(PlotPicture& p)
      : left_(p.grid.window.Left()),
        right_(p.grid.window.Right()),
        bottom_(p.grid.window.Bottom()),
        top_(p.grid.window.Top()),
        across_(2 * p.grid.cols),
        down_(4 * p.grid.rows),
        width_(right_ - left_),
        height_(top_ - bottom_),
        su_(across_ / width_),
        cells_(p.cells.data()),
        cols_(static_cast<size_t>(p.grid.cols)) {}

  double U(double x) const { return (x - left_) / width_ * across_; }
  double V(double y) const { return (top_ - y) / height_ * down_; }
  double UnitsToDots(double d) const { return d * su_; }

  // The dot holding (u, v), if the picture has one there: its cell, or
  // nullptr where the picture has none.
  PlotCell* Set(double u, double v) {
    if (!(u >= 0 && u < across_ && v >= 0 && v < down_)) return nullptr;
    // Truncated, u and v are dots of the picture: 0 to across_ - 1, 0 to
    // down_ - 1.
    return Put(static_cast<unsigned>(u), static_cast<unsigned>(v));
  }

  void SetDot(int u, int v) {
    if (u < 0 || v < 0 || u >= across_ || v >= down_) return;
    Put(static_cast<unsigned>(u), static_cast<unsigned>(v));
  }

  // Whether the dots set from now on are the region's outline.
  void Outline(bool on) { outline_ = on; }

  // Every dot of row v from column `first` to column `last` (every other
  // one from `first` when dotted).
  void Row(int first, int last, int v, bool dotted) {
    for (int u = first; u <= last; u += dotted ? 2 : 1) SetDot(u, v);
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
    // Level, and u1 - u0 finite: every share t below is finite (0 to 1),
    // so v0 + (v1 - v0) t is v0 itself in every column (0 for -0, the
    // same dot), and each column's dots are the one holding v0.
    if (v0 == v1 && std::isfinite(u1 - u0)) {
      if (v0 >= 0 && v0 < down_) {
        Row(dotted && first % 2 != 0 ? first + 1 : first, last, static_cast<int>(v0), dotted);
      }
      return;
    }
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
  double left_, right_, bottom_, top_;  // the window's edges
  int across_, down_;
  double width_, height_;  // right_ - left_ and top_ - bottom_
  double su_;              // dots per unit, the same both ways
  // The bit of dot (u, v), a dot of the picture, set; its cell.
  PlotCell* Put(unsigned u, unsigned v) {
    PlotCell& c = cells_[size_t{v >> 2} * cols_ + (u >> 1)];
    const uint8_t bit = kBits[v & 3][u & 1];
    c.dots |= bit;
    if (outline_) c.outline |= bit;
    return &c;
  }

  PlotCell* cells_;
  size_t cols_;
  bool outline_ = false;
  // BrailleBit(dx, dy) as a table by dy and dx.
  static constexpr std::array<std::array<uint8_t, 2>, 4> kBits = {
      {{BrailleBit(0, 0), BrailleBit(1, 0)},
       {BrailleBit(0, 1), BrailleBit(1, 1)},
       {BrailleBit(0, 2), BrailleBit(1, 2)},
       {BrailleBit(0, 3), BrailleBit(1, 3)}}};
};

// Which verdict a cell holding several shows: see plot_raster.h.
std::array<int8_t, 3> VerdictRanks(const std::array<uint32_t, 3>& counts) {
  // Lower rank wins. The boundary first; then the rarer of 0 and 1.
  const bool outside_rarer = counts[0] < counts[1];
  return {static_cast<int8_t>(outside_rarer ? 1 : 2), static_cast<int8_t>(outside_rarer ? 2 : 1),
          0};
}

// The sampling rectangle dotted (when it has a size: a side of 0 leaves a
// point, which the points' dots show), the triangle's sides and the circle
// (the outline).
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
  d.Outline(true);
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
  d.Outline(false);
}

void DrawPoints(Dots& d, const RunState& s, const std::array<uint32_t, 3>& verdict_counts) {
  const std::array<int8_t, 3> rank = VerdictRanks(verdict_counts);
  const uint16_t count = PointCount(s);
  for (uint16_t k = 1; k <= count; ++k) {
    const Dot& point = s.Tochka[k];
    if (point.Flag > 2) continue;
    const double u = d.U(point.X.ToDouble()), v = d.V(point.Y.ToDouble());
    PlotCell* const cell = d.Set(u, v);
    if (cell == nullptr) continue;
    if (cell->verdict < 0 || rank[point.Flag] < rank[static_cast<uint8_t>(cell->verdict)]) {
      cell->verdict = static_cast<int8_t>(point.Flag);
    }
  }
}

}  // namespace

// The region's window (plane_window.h: the rectangle, the triangle and the
// whole circle), widened to hold every point: they lie in the rectangle,
// but for a rectangle at the bottom of the Real range, where a coordinate
// may round to 0. Every value is finite and none below 0, so widening
// after the window's floor gives what widening before it would.
PlaneWindow PointsWindow(const RunState& s) {
  PlaneWindow e = RegionWindow(ShapeOf(s));
  const uint16_t count = PointCount(s);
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

PlotGrid FitGrid(const RunState& s, int cols, int max_rows) {
  return FitGrid(PointsWindow(s), cols, max_rows);
}

PlotGrid FitGrid(const PlaneWindow& e, int cols, int max_rows) {
  PlotGrid g;
  g.cols = std::max(cols, 1);
  g.rows = std::min(RowsFor(e, g.cols), std::max(max_rows, 1));
  g.cols = std::min(g.cols, ColsFor(e, g.rows));
  // Dots per unit: the scale at which the points' window fits both ways.
  const double scale = std::min(2.0 * g.cols / e.width, 4.0 * g.rows / e.height);
  g.window = {e.cx, e.cy, 2 * (g.cols / scale), 2 * (2.0 * g.rows / scale)};
  // No edges that meet: a unit across (finite inputs give none such, their
  // windows being at least a billionth of their centre's magnitude).
  if (!(g.window.Right() > g.window.Left())) g.window.width = 1;
  if (!(g.window.Top() > g.window.Bottom())) g.window.height = 1;
  return g;
}

PlotPicture DrawPicture(const RunState& s, const std::array<uint32_t, 3>& verdict_counts,
                        const PlotGrid& grid) {
  PlotPicture p;
  p.grid = grid;
  p.cells.assign(static_cast<size_t>(grid.cols) * static_cast<size_t>(grid.rows), PlotCell{});
  Dots d(p);
  DrawRegion(d, ShapeOf(s));
  DrawPoints(d, s, verdict_counts);
  return p;
}

}  // namespace tochki
