// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture in braille cells: every point's dot where the window's ranges
// put it, each cell in the colour the rule gives, no dot that is neither a
// point nor on a line of the region, the lines where the geometry puts
// them, and the text within the width and the rows for every kind of run.
#include "export/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "export/estimate.h"
#include "export/number_text.h"
#include "export/plot_raster.h"
#include "export/text_cells.h"
#include "region/classify.h"
#include "run/verdict.h"
#include "support/run_inputs.h"
#include "support/screen_texts.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

using std::numbers::sqrt3;

RunState Classified(const Inputs& in, uint16_t max, uint32_t seed) {
  RunState s = MakeState(in, max);
  Classify(s, seed);
  return s;
}

// A dot of the picture: column across, row down, from the top-left corner.
struct DotPos {
  long u = 0, v = 0;
  bool inside = false;
};

// A grid's window by its edges, and its size in cells: all that the
// checks below work from.
struct Edges {
  double left, right, bottom, top;
  int cols, rows;
};

Edges EdgesOf(const PlotGrid& g) {
  return {g.window.Left(), g.window.Right(), g.window.Bottom(), g.window.Top(), g.cols, g.rows};
}

// The dot a plane point falls on, worked out from the window's ranges
// alone.
DotPos DotOf(const PlotGrid& grid, double x, double y) {
  const Edges w = EdgesOf(grid);
  const double fu = (x - w.left) / (w.right - w.left) * (2.0 * w.cols);
  const double fv = (w.top - y) / (w.top - w.bottom) * (4.0 * w.rows);
  DotPos d;
  d.inside = fu >= 0 && fu < 2.0 * w.cols && fv >= 0 && fv < 4.0 * w.rows;
  if (d.inside) {
    d.u = static_cast<long>(std::floor(fu));
    d.v = static_cast<long>(std::floor(fv));
  }
  return d;
}

bool DotSet(const PlotPicture& p, long u, long v) {
  if (u < 0 || v < 0 || u >= 2L * p.grid.cols || v >= 4L * p.grid.rows) return false;
  const PlotCell& c = p.At(static_cast<int>(u / 2), static_cast<int>(v / 4));
  return (c.dots & BrailleBit(static_cast<int>(u % 2), static_cast<int>(v % 4))) != 0;
}

// The dot on the line, or, for a point within a millionth of a dot of a
// dot's edge, one of the dots beside it (the two roundings may differ there).
bool DotSetNear(const PlotPicture& p, double x, double y) {
  const Edges w = EdgesOf(p.grid);
  const double fu = (x - w.left) / (w.right - w.left) * (2.0 * w.cols);
  const double fv = (w.top - y) / (w.top - w.bottom) * (4.0 * w.rows);
  const auto u = static_cast<long>(std::floor(fu)), v = static_cast<long>(std::floor(fv));
  if (DotSet(p, u, v)) return true;
  const double eu = fu - std::floor(fu), ev = fv - std::floor(fv);
  const bool edge_u = eu < 1e-6 || eu > 1 - 1e-6, edge_v = ev < 1e-6 || ev > 1 - 1e-6;
  if (!edge_u && !edge_v) return false;
  for (long du = -1; du <= 1; ++du) {
    for (long dv = -1; dv <= 1; ++dv) {
      if (DotSet(p, u + du, v + dv)) return true;
    }
  }
  return false;
}

struct Segment {
  double x0, y0, x1, y1;
};

// The lines of the region in the plane: the rectangle's four edges, the
// triangle's three sides (for a positive side).
std::vector<Segment> RegionSegments(const RunState& s) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble(), a = s.a.ToDouble();
  const double side = std::fabs(a);
  const double top = a > 0 ? yc + side * sqrt3 / 2 : yc - side * sqrt3 / 2;
  std::vector<Segment> lines;
  if (side > 0) {
    const double l = xc - 0.75 * side, r = xc + 0.75 * side;
    lines.push_back({l, yc, r, yc});
    lines.push_back({l, top, r, top});
    lines.push_back({l, yc, l, top});
    lines.push_back({r, yc, r, top});
  }
  if (a > 0) {
    lines.push_back({xc - a / 2, yc, xc + a / 2, yc});
    lines.push_back({xc - a / 2, yc, xc, top});
    lines.push_back({xc + a / 2, yc, xc, top});
  }
  return lines;
}

// Distance in dots from the middle of dot (u, v) to the nearest line of the
// region (circle included).
double DistanceToRegionLines(const RunState& s, const Edges& w, long u, long v) {
  const double per_x = 2.0 * w.cols / (w.right - w.left);
  const double per_y = 4.0 * w.rows / (w.top - w.bottom);
  const double px = u + 0.5, py = v + 0.5;
  const auto du = [&](double x) { return (x - w.left) * per_x; };
  const auto dv = [&](double y) { return (w.top - y) * per_y; };
  double best = 1e300;
  for (const Segment& g : RegionSegments(s)) {
    const double ax = du(g.x0), ay = dv(g.y0), bx = du(g.x1), by = dv(g.y1);
    const double lx = bx - ax, ly = by - ay, len2 = lx * lx + ly * ly;
    const double t = len2 > 0 ? std::clamp(((px - ax) * lx + (py - ay) * ly) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(px - (ax + t * lx), py - (ay + t * ly)));
  }
  const double rc = s.Rc.ToDouble();
  if (rc > 0) {
    const double cx = du(s.Xc.ToDouble()), cy = dv(s.Yc.ToDouble());
    best = std::min(best, std::fabs(std::hypot(px - cx, py - cy) - rc * per_x));
  }
  return best;
}

// The verdict a cell holding these verdicts shows: the boundary's, else the
// rarer of outside and inside in the run (inside on a tie).
int ExpectedVerdict(const std::set<int>& present, const std::array<int, 3>& counts) {
  if (present.empty()) return -1;
  if (present.count(2) != 0) return 2;
  if (present.size() == 1) return *present.begin();
  return counts[0] < counts[1] ? 0 : 1;
}

std::array<int, 3> Counts(const RunState& s) {
  std::array<int, 3> c{};
  for (uint16_t k = 1; k <= s.max; ++k) ++c.at(s.Tochka[k].Flag);
  return c;
}

// Every point's dot set, every cell's colour by the rule from the points
// in it, and every other dot set lies on a line of the region.
void ExpectPictureOfPoints(const RunState& s, const PlotGrid& grid, const std::string& name) {
  const PlotPicture p = DrawPicture(s, CountVerdicts(s), grid);
  const Edges w = EdgesOf(grid);
  ASSERT_EQ(p.cells.size(), static_cast<size_t>(w.cols) * static_cast<size_t>(w.rows)) << name;
  std::vector<std::set<int>> present(p.cells.size());
  std::set<std::pair<long, long>> point_dots;
  for (uint16_t k = 1; k <= s.max; ++k) {
    const Dot& d = s.Tochka[k];
    const DotPos at = DotOf(grid, d.X.ToDouble(), d.Y.ToDouble());
    ASSERT_TRUE(at.inside) << name << ": point " << k << " outside the picture";
    EXPECT_TRUE(DotSet(p, at.u, at.v)) << name << ": point " << k;
    present[static_cast<size_t>(at.v / 4 * w.cols + at.u / 2)].insert(d.Flag);
    point_dots.insert({at.u, at.v});
  }
  const std::array<int, 3> counts = Counts(s);
  for (int row = 0; row < w.rows; ++row) {
    for (int col = 0; col < w.cols; ++col) {
      const size_t k =
          static_cast<size_t>(row) * static_cast<size_t>(w.cols) + static_cast<size_t>(col);
      EXPECT_EQ(p.cells[k].verdict, ExpectedVerdict(present[k], counts))
          << name << ": cell " << col << "," << row;
      for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 4; ++dy) {
          if ((p.cells[k].dots & BrailleBit(dx, dy)) == 0) continue;
          const long u = col * 2L + dx, v = row * 4L + dy;
          if (point_dots.count({u, v}) != 0) continue;
          EXPECT_LE(DistanceToRegionLines(s, w, u, v), 0.7072)
              << name << ": dot " << u << "," << v << " is neither a point nor on a line";
        }
      }
    }
  }
}

TEST(PlotPicture, EachPointsDotAndCellColourFromTheWindowsRangesAlone) {
  struct Case {
    const char* name;
    Inputs in;
    uint16_t count;
    int cols, max_rows;
  };
  const Case cases[] = {
      {"80 columns", {0, 0, 0.25, 1}, 1000, 80, 40},
      {"40 columns", {0, 0, 0.25, 1}, 1000, 40, 40},
      {"few rows: the width narrowed", {5, -10, 0.4, 2}, 700, 120, 6},
      {"moved far from the origin", {1e6, -3e5, 0.3, 1.5}, 500, 80, 40},
      {"negative side", {0, 0, 0.25, -1}, 300, 80, 40},
      {"side 0", {1, 2, 0.5, 0}, 50, 40, 40},
  };
  for (const Case& c : cases) {
    const RunState s = Classified(c.in, c.count, 7);
    const PlotGrid w = FitGrid(s, c.cols, c.max_rows);
    EXPECT_LE(w.cols, c.cols) << c.name;
    EXPECT_LE(w.rows, c.max_rows) << c.name;
    ExpectPictureOfPoints(s, w, c.name);
  }
}

TEST(PlotPicture, TheScaleIsTheSameAcrossAndDown) {
  const RunState s = Classified({0, 0, 0.25, 1}, 10, 7);
  for (const auto& [cols, rows] : {std::pair{80, 40}, std::pair{40, 40}, std::pair{200, 10}}) {
    const Edges w = EdgesOf(FitGrid(s, cols, rows));
    const double across = 2.0 * w.cols / (w.right - w.left),
                 down = 4.0 * w.rows / (w.top - w.bottom);
    EXPECT_NEAR(across / down, 1, 1e-12) << cols << "x" << rows;
  }
  // Unbounded rows: those of the rectangle and the circle's lower half
  // with their margin, 1.5 x (0.866 + 0.25) and a tenth on every side.
  EXPECT_NEAR(FitGrid(s, 80, 1000).rows, 160 * ((sqrt3 / 2 + 0.25) / 1.5) / 4, 1);
}

// The window holds the sampling rectangle, the whole triangle and the
// whole circle, each with room to spare, and no more than a margin of a
// tenth around them along the longer way (the other way widened for the
// equal scale).
TEST(PlotPicture, TheWindowCoversTheRectangleTheTriangleAndTheCircle) {
  struct Case {
    const char* name;
    Inputs in;
  };
  const Case cases[] = {
      {"the usual run", {0, 0, 0.25, 1}},
      {"a disc larger than the triangle", {0, 0, 3, 1}},
      {"a disc off to one side", {2, -1, 0.6, 1.5}},
      {"negative side", {0, 0, 0.8, -1}},
      {"side 0", {1, 2, 0.5, 0}},
      {"no disc", {0, 0, -1, 1}},
      {"far out", {1e6, -3e5, 0.3, 1.5}},
  };
  for (const Case& c : cases) {
    const RunState s = MakeState(c.in, 0);
    const double xc = c.in.Xc, yc = c.in.Yc, rc = std::max(c.in.Rc, 0.0), a = c.in.a;
    const double h = std::fabs(a) * sqrt3 / 2;
    // The shapes' box: the rectangle (the triangle inside it) and the circle.
    double left = xc - 0.75 * std::fabs(a), right = xc + 0.75 * std::fabs(a);
    double bottom = a < 0 ? yc - h : yc, top = a < 0 ? yc : yc + h;
    left = std::min(left, xc - rc);
    right = std::max(right, xc + rc);
    bottom = std::min(bottom, yc - rc);
    top = std::max(top, yc + rc);
    for (const auto& [cols, rows] : {std::pair{80, 40}, std::pair{40, 25}, std::pair{200, 12}}) {
      const std::string name =
          std::string(c.name) + " at " + std::to_string(cols) + "x" + std::to_string(rows);
      const Edges w = EdgesOf(FitGrid(s, cols, rows));
      const double margin_x = (right - left) / 20, margin_y = (top - bottom) / 20;
      EXPECT_LE(w.left, left - margin_x) << name;
      EXPECT_GE(w.right, right + margin_x) << name;
      EXPECT_LE(w.bottom, bottom - margin_y) << name;
      EXPECT_GE(w.top, top + margin_y) << name;
      // Tight along one way at least: a tenth each side of the longer one.
      const bool x_tight = w.right - w.left <= (right - left) * 1.2 * (1 + 1e-9) + 2.0 / cols;
      const bool y_tight = w.top - w.bottom <= (top - bottom) * 1.2 * (1 + 1e-9) + 4.0 / rows;
      EXPECT_TRUE(x_tight || y_tight || right - left == 0) << name;
      // Every point of the circle falls on a dot of the picture.
      if (rc > 0) {
        const PlotPicture p = DrawPicture(s, CountVerdicts(s), FitGrid(s, cols, rows));
        for (int k = 0; k < 360; ++k) {
          const double t = 2 * std::numbers::pi * k / 360;
          const double x = xc + rc * std::cos(t), y = yc + rc * std::sin(t);
          EXPECT_TRUE(DotOf(p.grid, x, y).inside) << name << ": circle point " << k;
          EXPECT_TRUE(DotSetNear(p, x, y)) << name << ": circle point " << k;
        }
      }
    }
  }
}

// A point on the boundary is never hidden, whatever the counts; between 0
// and 1 the rarer shows.
TEST(PlotPicture, ACellWithTwoVerdictsShowsTheBoundaryElseTheRarer) {
  RunState s = MakeState({0, 0, 0.25, 1}, 0);
  const auto put = [&](double x, double y, uint8_t flag) {
    ++s.max;
    s.Tochka[s.max] = Dot{Real::FromDouble(x), Real::FromDouble(y), flag};
  };
  // Four of verdict 2 near (0.4, 0.1); one of verdict 1 there too.
  for (int k = 0; k < 4; ++k) put(0.4, 0.1, 2);
  put(0.4001, 0.1001, 1);
  // Two of 0 and one of 1 near (-0.6, 0.7): 1 is rarer there but 0 is
  // rarer in the run (two 0 against two 1): a tie goes to 1.
  put(-0.6, 0.7, 0);
  put(-0.6001, 0.7001, 0);
  put(-0.6002, 0.7002, 1);
  const PlotGrid w = FitGrid(s, 80, 40);
  const PlotPicture p = DrawPicture(s, CountVerdicts(s), w);
  const DotPos a = DotOf(w, 0.4, 0.1), b = DotOf(w, -0.6, 0.7);
  EXPECT_EQ(p.At(static_cast<int>(a.u / 2), static_cast<int>(a.v / 4)).verdict, 2);
  EXPECT_EQ(p.At(static_cast<int>(b.u / 2), static_cast<int>(b.v / 4)).verdict, 1);
  // One more 1 elsewhere: 0 is now the rarer in the run.
  put(0, 0.3, 1);
  const PlotPicture q = DrawPicture(s, CountVerdicts(s), w);
  EXPECT_EQ(q.At(static_cast<int>(b.u / 2), static_cast<int>(b.v / 4)).verdict, 0);
  ExpectPictureOfPoints(s, w, "hand-placed points");
}

TEST(PlotPicture, TheTrianglesSidesAndTheCircleWhereTheGeometryPutsThem) {
  for (const auto& [in, cols, rows] :
       {std::tuple{Inputs{0, 0, 0.25, 1}, 80, 40}, std::tuple{Inputs{0, 0, 0.25, 1}, 40, 40},
        std::tuple{Inputs{3, 4, 0.6, 1}, 157, 40}, std::tuple{Inputs{0, 0, 0.1, 1}, 300, 9}}) {
    const RunState s = MakeState(in, 0);
    const PlotPicture p = DrawPicture(s, CountVerdicts(s), FitGrid(s, cols, rows));
    const double xc = in.Xc, yc = in.Yc, a = in.a, h = a * sqrt3 / 2;
    const Segment sides[] = {{xc - a / 2, yc, xc + a / 2, yc},
                             {xc - a / 2, yc, xc, yc + h},
                             {xc + a / 2, yc, xc, yc + h}};
    int sampled = 0;
    for (const Segment& g : sides) {
      for (int k = 0; k <= 997; ++k) {
        const double t = k / 997.0;
        const double x = g.x0 + (g.x1 - g.x0) * t, y = g.y0 + (g.y1 - g.y0) * t;
        EXPECT_TRUE(DotSetNear(p, x, y)) << cols << " columns: side point " << x << "," << y;
        ++sampled;
      }
    }
    for (int k = 0; k < 1000; ++k) {
      const double angle = 2 * std::numbers::pi * k / 1000;
      const double x = xc + in.Rc * std::cos(angle), y = yc + in.Rc * std::sin(angle);
      if (!DotOf(p.grid, x, y).inside) continue;
      EXPECT_TRUE(DotSetNear(p, x, y)) << cols << " columns: circle point " << x << "," << y;
      ++sampled;
    }
    EXPECT_GT(sampled, 3000);
    // Only lines here: every dot drawn lies on one.
    ExpectPictureOfPoints(s, p.grid, "lines only");
  }
}

// ---- the runs at the ends of the picture's arithmetic --------------------

struct RunCase {
  const char* name;
  Inputs in;
  uint16_t count;
  // Points placed over the sampling rectangle with made-up verdicts, for
  // inputs whose classification would overflow the Real range (205).
  bool placed = false;
};

RunState RunOf(const RunCase& c) {
  if (!c.placed) return Classified(c.in, c.count, 11);
  RunState s = MakeState(c.in, c.count);
  const double side = std::fabs(c.in.a), h = side * sqrt3 / 2;
  for (uint16_t k = 1; k <= c.count; ++k) {
    const double fx = (k * 0.6180339887) - std::floor(k * 0.6180339887), fy = (k % 37) / 37.0;
    s.Tochka[k] = Dot{Real::FromDouble(c.in.Xc - 0.75 * side + 1.5 * side * fx),
                      Real::FromDouble(c.in.Yc + h * fy), static_cast<uint8_t>(k % 3)};
  }
  return s;
}

const RunCase kRuns[] = {
    {"the usual run", {0, 0, 0.25, 1}, 1000},
    {"no points", {0, 0, 0.25, 1}, 0},
    {"all of verdict 0: a disc larger than the triangle", {0, 0, 30, 1}, 200},
    {"all of verdict 2: side and radius 0", {1, 2, 0, 0}, 50},
    {"all of verdict 0: side 0", {1, 2, 0.5, 0}, 50},
    {"negative side", {0, 0, 0.25, -1}, 100},
    {"the whole triangle: negative radius", {0, 0, -1, 1}, 100},
    {"a tiny triangle", {0, 0, 1e-30, 1e-30}, 300},
    {"a tiny triangle far out", {1e12, -1e12, 1e-20, 1e-20}, 300},
    {"a huge triangle", {0, 0, 1e30, 1e30}, 300, true},
    {"about the largest Real", {0, 0, 1e38, 1e38}, 300, true},
    {"the smallest Real", {0, 0, 0, 3e-39}, 100},
};

// What a text line of the picture may hold: braille, the caption's
// characters, and only the picture's own escape sequences.
void ExpectSoundLines(const std::vector<std::string>& lines, int width, int max_rows, bool colour,
                      const std::string& name) {
  EXPECT_LE(static_cast<int>(lines.size()), max_rows) << name;
  const std::regex number_word(R"re(\b(nan|inf|infinity)\b)re", std::regex::icase);
  const std::regex escape("\x1b\\[[^a-zA-Z]*[a-zA-Z]");
  const std::regex allowed("\x1b\\[(38;5;(166|35|25|244)|39|[0-9]*C)m?");
  for (const std::string& line : lines) {
    EXPECT_LE(CellsOf(line), width) << name << ": " << line;
    EXPECT_FALSE(std::regex_search(line, number_word)) << name << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << name;
    for (std::sregex_iterator m(line.begin(), line.end(), escape), end; m != end; ++m) {
      EXPECT_TRUE(colour || m->str().back() == 'C') << name << ": a colour without colour";
      EXPECT_TRUE(std::regex_match(m->str(), allowed)) << name << ": " << m->str().substr(1);
    }
    // Back to the default colour at the end of the line.
    const size_t on = line.rfind("\x1b[38;5;"), off = line.rfind("\x1b[39m");
    EXPECT_TRUE(on == std::string::npos || (off != std::string::npos && off > on)) << name;
  }
}

TEST(PlotLines, EveryKindOfRunFitsItsWidthAndRowsWithFiniteNumbers) {
  for (const RunCase& c : kRuns) {
    const RunState s = RunOf(c);
    const RunRecord run{s, 11, "1.0.0"};
    const AreaEstimate e = EstimateArea(run);
    for (const auto& [width, rows] : {std::pair{80, 24}, std::pair{40, 25}, std::pair{40, 1},
                                      std::pair{40, 8}, std::pair{250, 60}, std::pair{1, 5}}) {
      for (const bool colour : {true, false}) {
        const std::string name = std::string(c.name) + " at " + std::to_string(width) + "x" +
                                 std::to_string(rows) + (colour ? "" : ", no colour");
        const Edges w = EdgesOf(FitGrid(s, width, rows));
        EXPECT_TRUE(std::isfinite(w.left) && std::isfinite(w.right) && std::isfinite(w.bottom) &&
                    std::isfinite(w.top))
            << name;
        EXPECT_LT(w.left, w.right) << name;
        EXPECT_LT(w.bottom, w.top) << name;
        const std::vector<std::string> lines = PlotLines(
            run, e, {.width = width, .rows = rows, .picture_rows = 40}, PlotStyle{colour, !colour});
        ExpectSoundLines(lines, width, rows, colour, name);
      }
    }
    // The points all inside the picture, their dots and colours by the rule.
    ExpectPictureOfPoints(s, FitGrid(s, 80, 40), c.name);
  }
}

// ---- the text ------------------------------------------------------------

std::string Plain(std::string line) {
  // Cursor moves as the blanks they pass over; colours dropped.
  static const std::regex kMove("\x1b\\[([0-9]*)C"), kColour("\x1b\\[[0-9;]*m");
  std::smatch m;
  while (std::regex_search(line, m, kMove)) {
    const int n = m[1].length() == 0 ? 1 : std::stoi(m[1]);
    line.replace(static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)),
                 std::string(static_cast<size_t>(n), ' '));
  }
  return std::regex_replace(line, kColour, "");
}

// The picture's rows among the text lines: those with the left edge's
// line ("│", or "┤" at a tick), each from just after it, and the edge's
// labels before it.
struct Drawn {
  size_t first = 0;  // the line of the picture's first row
  int margin = 0;    // the cells left of the edge's line
  std::vector<std::string> rows, labels;
};

Drawn PictureRows(const std::vector<std::string>& lines) {
  Drawn d;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string plain = Plain(lines[k]);
    size_t at = plain.find("│");
    if (at == std::string::npos) at = plain.find("┤");
    if (at == std::string::npos || plain.find("└") != std::string::npos) {
      if (!d.rows.empty()) break;
      continue;
    }
    if (d.rows.empty()) {
      d.first = k;
      d.margin = CellsOf(plain.substr(0, at));
    }
    // The row itself as drawn, its escapes kept: after the edge's glyph.
    const size_t edge = lines[k].find(plain.substr(at, 3));
    d.rows.push_back(lines[k].substr(edge + 3));
    std::string label = plain.substr(0, at);
    label.erase(0, std::min(label.size(), label.find_first_not_of(' ')));
    d.labels.push_back(label);
  }
  return d;
}

// A positive number written with five significant digits (zeros kept),
// within half a unit of the last of them of `value`.
void ExpectFiveDigitsOf(const std::string& text, double value) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  EXPECT_EQ(digits.size(), 5u) << text;
  const double unit = std::pow(10.0, std::floor(std::log10(value)) - 4);
  EXPECT_NEAR(std::stod(text), value, unit / 2 * (1 + 1e-9)) << text << " for " << value;
}

TEST(PlotLines, TheLegendTheEstimateAndTheExactArea) {
  const RunState s = Classified({0, 0, 0.25, 1}, 1000, 7);
  const RunRecord run{s, 7, "1.0.0"};
  const AreaEstimate e = EstimateArea(run);
  const std::vector<std::string> lines =
      PlotLines(run, e, {.width = 80, .rows = 100, .picture_rows = 40}, PlotStyle{false, false});
  const Drawn drawn = PictureRows(lines);
  EXPECT_EQ(drawn.first, 1u);
  EXPECT_EQ(lines[0], "Площадь треугольника без круга методом Монте-Карло, точек: 1000");
  // After the picture, its bottom edge and the edge's labels.
  const int rows = static_cast<int>(drawn.first + drawn.rows.size()) + 1;
  ASSERT_EQ(lines.size(), static_cast<size_t>(rows) + 7);
  const std::array<int, 3> counts = Counts(s);
  const std::string menu[] = {kMenu0, kMenu1, kMenu2};
  const char* marks[] = {"⠐ ", "⠶ ", "⣿ "};
  for (size_t v = 0; v < 3; ++v) {
    const std::string& line = lines[static_cast<size_t>(rows) + 1 + v];
    EXPECT_EQ(line.rfind(std::string(marks[v]) + menu[v], 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(" " + std::to_string(counts[v]))) << line;
  }
  // The numbers as a reader takes them: five significant digits, the last
  // within half a unit of the run's value. The estimate is the share of
  // points 1 and 2 of the 1.5 x sqrt(3) / 2 rectangle; the exact area the
  // triangle less the half disc of radius 0.25 inside it.
  const std::regex estimate_line(
      "площадь по точкам \\(1 и 2\\): ([0-9.]+), 95 %: ([0-9.]+) … ([0-9.]+)");
  std::smatch m;
  EXPECT_EQ(lines[static_cast<size_t>(rows) + 4], "⠤ стороны треугольника и окружность");
  const std::string& shown = lines[static_cast<size_t>(rows) + 5];
  ASSERT_TRUE(std::regex_match(shown, m, estimate_line)) << shown;
  const double share = (counts[1] + counts[2]) / 1000.0;
  ExpectFiveDigitsOf(m[1], share * 1.5 * sqrt3 / 2);
  ExpectFiveDigitsOf(m[2], e.low);
  ExpectFiveDigitsOf(m[3], e.high);
  const std::string& exact = lines[static_cast<size_t>(rows) + 6];
  ASSERT_TRUE(exact.starts_with("точно: ")) << exact;
  ExpectFiveDigitsOf(exact.substr(std::string_view("точно: ").size()),
                     sqrt3 / 4 - std::numbers::pi / 32);
  EXPECT_EQ(lines[static_cast<size_t>(rows)].rfind(" ", 0), 0u) << "the bottom edge's labels";
}

std::string BrailleOf(uint8_t dots) {
  return {'\xE2', static_cast<char>(0xA0 | (dots >> 6)), static_cast<char>(0x80 | (dots & 0x3F))};
}

// The palette entry in force at each cell of a coloured line (-1: the
// default), with the cursor moves and blanks counted as the cells they pass.
std::vector<int> ColoursOfCells(const std::string& line) {
  std::vector<int> colours;
  int in_force = -1;
  for (size_t k = 0; k < line.size();) {
    if (line[k] == '\x1b') {
      const size_t end = line.find_first_of("Cm", k);
      const std::string seq = line.substr(k, end - k + 1);
      if (seq.back() == 'C') {
        colours.resize(colours.size() + (seq.size() == 3 ? 1 : std::stoul(seq.substr(2))), -1);
      } else {
        in_force = seq == "\x1b[39m" ? -1 : std::stoi(seq.substr(7));
      }
      k = end + 1;
      continue;
    }
    colours.push_back(line[k] == ' ' ? -1 : in_force);
    k += line[k] == ' ' ? 1 : 3;
  }
  return colours;
}

// Without colour a cell drawn as a verdict shows its verdict's pattern, the
// others their dots: still braille, the verdicts told apart; with colour,
// every cell its own dots, a verdict's in its palette entry, the lines' in
// the grey. Drawn on a cleared screen (cursor moves over blanks) the lines
// look as the blank-filled ones.
TEST(PlotLines, PatternsWithoutColourAndTheSameCellsEitherWay) {
  const RunState s = Classified({0, 0, 0.25, 1}, 400, 3);
  const RunRecord run{s, 3, "1.0.0"};
  const AreaEstimate e = EstimateArea(run);
  const PlotSize size{.width = 80, .rows = 40, .picture_rows = 40};
  const auto plain = PlotLines(run, e, size, PlotStyle{false, false});
  const auto moved = PlotLines(run, e, size, PlotStyle{false, true});
  const auto coloured = PlotLines(run, e, size, PlotStyle{true, true});
  ASSERT_EQ(plain.size(), moved.size());
  ASSERT_EQ(plain.size(), coloured.size());
  for (size_t k = 0; k < plain.size(); ++k) EXPECT_EQ(Plain(moved[k]), plain[k]) << k;
  const Drawn drawn_plain = PictureRows(plain), drawn_coloured = PictureRows(coloured);
  ASSERT_FALSE(drawn_plain.rows.empty());
  const int cols =
      CellsOf(plain[drawn_plain.first + drawn_plain.rows.size()]) - drawn_plain.margin - 1;
  const PlotPicture p =
      DrawPicture(s, CountVerdicts(s), FitGrid(s, cols, static_cast<int>(drawn_plain.rows.size())));
  ASSERT_EQ(p.grid.rows, static_cast<int>(drawn_plain.rows.size()));
  ASSERT_EQ(drawn_coloured.rows.size(), drawn_plain.rows.size());
  const std::array<int, 3> palette = VerdictPaletteEntries();
  EXPECT_EQ(palette, (std::array<int, 3>{166, 35, 25}));
  EXPECT_EQ(kLinePaletteEntry, 244);
  // Three patterns apart from each other; none a blank.
  EXPECT_EQ(std::set<uint8_t>(kVerdictPatterns.begin(), kVerdictPatterns.end()).size(), 3u);
  std::array<int, 3> patterned{};
  for (int row = 0; row < p.grid.rows; ++row) {
    const auto r = static_cast<size_t>(row);
    EXPECT_LE(moved[drawn_plain.first + r].size(), plain[drawn_plain.first + r].size());
    std::string want_plain, want_dots;
    std::vector<int> want_colours;
    for (int col = 0; col < p.grid.cols; ++col) {
      const PlotCell& c = p.At(col, row);
      const int shows = CellShows(c);
      if (shows >= 0) {
        want_plain += BrailleOf(kVerdictPatterns[static_cast<size_t>(shows)]);
        ++patterned[static_cast<size_t>(shows)];
      } else {
        want_plain += c.dots == 0 ? " " : BrailleOf(c.dots);
      }
      want_dots += c.dots == 0 ? " " : BrailleOf(c.dots);
      want_colours.push_back(c.dots == 0  ? -1
                             : shows >= 0 ? palette[static_cast<size_t>(shows)]
                                          : kLinePaletteEntry);
    }
    while (!want_plain.empty() && want_plain.back() == ' ') want_plain.pop_back();
    while (!want_dots.empty() && want_dots.back() == ' ') want_dots.pop_back();
    EXPECT_EQ(drawn_plain.rows[r], want_plain) << "row " << row;
    EXPECT_EQ(Plain(drawn_coloured.rows[r]), want_dots) << "row " << row;
    std::vector<int> colours = ColoursOfCells(drawn_coloured.rows[r]);
    colours.resize(want_colours.size(), -1);
    EXPECT_EQ(colours, want_colours) << "row " << row;
    // No digit, no letter: braille and blanks only.
    for (const char ch : drawn_plain.rows[r]) EXPECT_FALSE(ch >= '0' && ch <= '9') << "row " << row;
  }
  EXPECT_GT(patterned[0], 50);
  EXPECT_GT(patterned[1], 20);
}

// The outline stays in view: every cell the triangle's sides or the circle
// pass through is drawn in the lines' grey, whatever points of verdict 0
// or 1 lie in it; a cell with a point on the boundary in the boundary's
// blue, over the outline.
TEST(PlotLines, TheOutlinesCellsCarryTheOutlinesColour) {
  RunState s = Classified({0, 0, 0.25, 1}, 900, 7);
  // Points on the outline, of every verdict (the verdicts as made up).
  const std::tuple<double, double, uint8_t> on_lines[] = {
      {0.1, 0, 1}, {-0.4, 0, 0}, {0.25, 0.4330127, 2}, {0, 0.25, 2}, {-0.3, 0.34641, 1}};
  for (const auto& [x, y, flag] : on_lines) {
    s.Tochka[++s.max] = Dot{Real::FromDouble(x), Real::FromDouble(y), flag};
  }
  const RunRecord run{s, 7, "1.0.0"};
  const AreaEstimate e = EstimateArea(run);
  const std::vector<std::string> lines =
      PlotLines(run, e, {.width = 80, .rows = 60, .picture_rows = 40}, PlotStyle{true, false});
  const Drawn drawn = PictureRows(lines);
  const int cols = CellsOf(Plain(lines[drawn.first + drawn.rows.size()])) - drawn.margin - 1;
  const PlotGrid grid = FitGrid(s, cols, static_cast<int>(drawn.rows.size()));
  ASSERT_EQ(grid.rows, static_cast<int>(drawn.rows.size()));
  // The cells the outline passes through, sampled along it.
  std::set<std::pair<long, long>> outline;
  for (int k = 0; k < 2000; ++k) {
    const double t = k / 2000.0, angle = 2 * std::numbers::pi * t;
    for (const auto& [x, y] : {std::pair{-0.5 + t, 0.0}, std::pair{-0.5 + t / 2, t * sqrt3 / 2},
                               std::pair{0.5 - t / 2, t * sqrt3 / 2},
                               std::pair{0.25 * std::cos(angle), 0.25 * std::sin(angle)}}) {
      const DotPos d = DotOf(grid, x, y);
      ASSERT_TRUE(d.inside);
      outline.insert({d.u / 2, d.v / 4});
    }
  }
  std::set<std::pair<long, long>> boundary;
  for (uint16_t k = 1; k <= s.max; ++k) {
    if (s.Tochka[k].Flag != 2) continue;
    const DotPos d = DotOf(grid, s.Tochka[k].X.ToDouble(), s.Tochka[k].Y.ToDouble());
    boundary.insert({d.u / 2, d.v / 4});
  }
  ASSERT_EQ(boundary.size(), 2u);
  int grey = 0;
  for (const auto& [col, row] : outline) {
    const std::vector<int> colours = ColoursOfCells(drawn.rows.at(static_cast<size_t>(row)));
    const int got =
        static_cast<size_t>(col) < colours.size() ? colours[static_cast<size_t>(col)] : -1;
    const int want = boundary.count({col, row}) != 0 ? 25 : 244;
    EXPECT_EQ(got, want) << "cell " << col << "," << row;
    grey += got == 244;
  }
  EXPECT_GT(grey, 150);
}

// On a terminal of 8 colours: the same cells as with 256, each verdict in
// the basic colour nearest its own with the three kept apart (red, green,
// cyan: by distance alone bluish green and blue would share cyan), the
// lines in the terminal's own colour; the default back at each line's end.
TEST(PlotLines, EightColoursTheNearestBasicOnesApart) {
  EXPECT_EQ(BasicVerdictColours(), (std::array<int, 3>{1, 2, 6}));
  const RunState s = Classified({0, 0, 0.25, 1}, 400, 3);
  const RunRecord run{s, 3, "1.0.0"};
  const AreaEstimate e = EstimateArea(run);
  const PlotSize size{.width = 80, .rows = 40, .picture_rows = 40};
  const auto full = PlotLines(run, e, size, PlotStyle{true, false});
  const auto basic = PlotLines(run, e, size, PlotStyle{true, false, 8});
  ASSERT_EQ(full.size(), basic.size());
  std::set<std::string> sent;
  for (size_t k = 0; k < full.size(); ++k) {
    EXPECT_EQ(Plain(basic[k]), Plain(full[k])) << k;
    const std::regex sgr("\x1b\\[([0-9;]*)m");
    std::string last;
    for (std::sregex_iterator m(basic[k].begin(), basic[k].end(), sgr), end; m != end; ++m) {
      sent.insert(last = (*m)[1].str());
    }
    if (!last.empty()) {
      EXPECT_EQ(last, "39") << k;
    }
  }
  EXPECT_EQ(sent, (std::set<std::string>{"31", "32", "36", "39"}));
}

TEST(PlotLines, NearestPaletteEntries) {
  EXPECT_EQ(NearestPaletteEntry(0x000000), 16);
  EXPECT_EQ(NearestPaletteEntry(0xFFFFFF), 231);
  EXPECT_EQ(NearestPaletteEntry(0x5F87AF), 67);   // a cube entry gives itself
  EXPECT_EQ(NearestPaletteEntry(0x080808), 232);  // a grey gives itself
  EXPECT_EQ(NearestPaletteEntry(0x767676), 243);
  EXPECT_EQ(NearestPaletteEntry(0xD55E00), 166);  // vermillion: #D75F00
}

// A tick label as a number: the typeset minus as '-', a power of ten
// ("2.5×10⁻⁵") read from its superscript digits.
double LabelValue(std::string text) {
  text = std::regex_replace(text, std::regex("−"), "-");
  const size_t times = text.find("×10");
  std::string exponent;
  if (times != std::string::npos) {
    const std::string supers[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    for (size_t k = times + std::string("×10").size(); k < text.size();) {
      if (text.compare(k, 3, "⁻") == 0) {
        exponent += '-';
        k += 3;
        continue;
      }
      size_t d = 0;
      while (d < 10 && text.compare(k, supers[d].size(), supers[d]) != 0) ++d;
      EXPECT_LT(d, 10u) << text;
      if (d == 10) return 0;
      exponent += static_cast<char>('0' + d);
      k += supers[d].size();
    }
    text = text.substr(0, times);
  }
  size_t used = 0;
  const double v = std::stod(text, &used);
  EXPECT_EQ(used, text.size()) << text;
  return exponent.empty() ? v : v * std::pow(10.0, std::stoi(exponent));
}

// The decimals a label's number is written with.
size_t DecimalsOf(const std::string& text) {
  const std::string number = text.substr(0, text.find("×10"));
  const size_t point = number.find('.');
  return point == std::string::npos ? 0 : number.size() - point - 1;
}

// Round values a step apart, the step 1, 2 or 5 times a power of ten, and
// one number of decimals along the axis, no hyphen-minus.
void ExpectRoundSteps(const std::vector<std::string>& labels, const std::string& name) {
  ASSERT_GE(labels.size(), 2u) << name;
  std::vector<double> values;
  for (const std::string& t : labels) {
    EXPECT_EQ(t.find('-'), std::string::npos) << name << ": " << t;
    EXPECT_EQ(DecimalsOf(t), DecimalsOf(labels[0])) << name << ": " << t;
    values.push_back(LabelValue(t));
  }
  const double step = std::fabs(values[1] - values[0]);
  const double unit = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double f = step / unit;
  EXPECT_TRUE(std::fabs(f - 1) < 1e-6 || std::fabs(f - 2) < 1e-6 || std::fabs(f - 5) < 1e-6)
      << name << ": step " << step;
  const double nominal = unit * std::round(f);
  for (size_t k = 1; k < values.size(); ++k) {
    EXPECT_NEAR(std::fabs(values[k] - values[k - 1]), step, step * 1e-6) << name;
    EXPECT_NEAR(values[k] / nominal, std::round(values[k] / nominal), 1e-6)
        << name << ": " << values[k];
  }
}

// The ticks' values sit where the window puts them: a left label on the row
// whose cell holds its value, a bottom label centred on the "┬" whose
// column holds its value, at round numbers with the same decimals and the
// typeset minus; labels inside the width and two blanks apart.
TEST(PlotLines, TheTicksValuesSitWhereTheWindowPutsThem) {
  struct Case {
    const char* name;
    Inputs in;
    int width, rows;
  };
  const Case cases[] = {
      {"the usual run", {0, 0, 0.25, 1}, 80, 60},
      {"40 columns", {0, 0, 0.25, 1}, 40, 60},
      {"60 columns, few rows", {0, 0, 0.25, 1}, 60, 24},
      {"a disc larger than the triangle", {0, 0, 3, 1}, 80, 60},
      {"negative side", {0, 0, 0.25, -1}, 80, 60},
      {"far out", {1e6, -3e5, 0.3, 1.5}, 100, 60},
      {"large", {123456.7, -98765.4, 0.003, 0.01}, 80, 60},
      {"small", {0, 0, 1e-5, 3e-5}, 80, 60},
      {"wide", {0, 0, 0.25, 1}, 250, 80},
  };
  for (const Case& c : cases) {
    const RunState s = Classified(c.in, 300, 5);
    const RunRecord run{s, 5, "1.0.0"};
    const AreaEstimate e = EstimateArea(run);
    const std::vector<std::string> lines = PlotLines(
        run, e, {.width = c.width, .rows = c.rows, .picture_rows = 40}, PlotStyle{false, false});
    const Drawn drawn = PictureRows(lines);
    ASSERT_GE(drawn.rows.size(), 2u) << c.name;
    const size_t edge_line = drawn.first + drawn.rows.size();
    const std::vector<std::string> edge = Chars(lines.at(edge_line));
    const std::string labels = lines.at(edge_line + 1);
    ASSERT_EQ(edge.at(static_cast<size_t>(drawn.margin)), "└") << c.name;
    const int cols = static_cast<int>(edge.size()) - drawn.margin - 1;
    const PlotGrid grid = FitGrid(s, cols, static_cast<int>(drawn.rows.size()));
    ASSERT_EQ(grid.cols, cols) << c.name;
    ASSERT_EQ(grid.rows, static_cast<int>(drawn.rows.size())) << c.name;
    const Edges w = EdgesOf(grid);
    const double cell_w = (w.right - w.left) / w.cols, cell_h = (w.top - w.bottom) / w.rows;
    const double slack_x = cell_w * 1e-9, slack_y = cell_h * 1e-9;
    // Left: each label on a "┤" row, its value in that row's cell.
    std::vector<std::string> left;
    for (size_t r = 0; r < drawn.labels.size(); ++r) {
      const std::string& line = lines[drawn.first + r];
      const bool tick = line.find("┤") != std::string::npos;
      EXPECT_EQ(tick, !drawn.labels[r].empty()) << c.name << ": row " << r;
      if (drawn.labels[r].empty()) continue;
      left.push_back(drawn.labels[r]);
      const double v = LabelValue(drawn.labels[r]);
      EXPECT_LE(v, w.top - r * cell_h + slack_y) << c.name << ": " << drawn.labels[r];
      EXPECT_GE(v, w.top - (r + 1.0) * cell_h - slack_y) << c.name << ": " << drawn.labels[r];
    }
    // Bottom: the labels in order, one for each "┬", centred on it or
    // moved in at an edge, the value in the tick's column.
    std::vector<int> ticks;
    for (size_t k = static_cast<size_t>(drawn.margin) + 1; k < edge.size(); ++k) {
      if (edge[k] == "┬") ticks.push_back(static_cast<int>(k) - drawn.margin - 1);
    }
    std::vector<std::pair<int, std::string>> words;  // start cell, text
    const std::vector<std::string> label_chars = Chars(labels);
    for (size_t k = 0; k < label_chars.size(); ++k) {
      if (label_chars[k] == " ") continue;
      if (k == 0 || label_chars[k - 1] == " ") words.push_back({static_cast<int>(k), ""});
      words.back().second += label_chars[k];
    }
    ASSERT_EQ(words.size(), ticks.size()) << c.name << ": " << labels;
    EXPECT_LE(CellsOf(labels), c.width) << c.name;
    std::vector<std::string> bottom;
    for (size_t k = 0; k < words.size(); ++k) {
      const auto& [start, text] = words[k];
      bottom.push_back(text);
      const int len = CellsOf(text), col = ticks[k] + drawn.margin + 1;
      EXPECT_TRUE(start == col - (len - 1) / 2 || start == 0 || start + len == c.width ||
                  start + len == static_cast<int>(edge.size()))
          << c.name << ": " << text << " at " << start << ", its tick at " << col;
      if (k > 0) {
        EXPECT_GE(start - (words[k - 1].first + CellsOf(words[k - 1].second)), 2) << c.name;
      }
      const double v = LabelValue(text);
      EXPECT_GE(v, w.left + ticks[k] * cell_w - slack_x) << c.name << ": " << text;
      EXPECT_LE(v, w.left + (ticks[k] + 1.0) * cell_w + slack_x) << c.name << ": " << text;
    }
    ExpectRoundSteps(left, std::string(c.name) + ", left");
    ExpectRoundSteps(bottom, std::string(c.name) + ", bottom");
  }
}

// The caption is wrapped between words, never inside a number nor between
// "95" and "%": every number of the caption whole on one line, the interval
// with its "95 %" on one line, at 40, 60 and 80 columns and at the
// narrowest; below that, one line that says so and nothing else.
TEST(PlotLines, TheCaptionNeverBreaksInsideANumber) {
  for (const Inputs& in : {Inputs{0, 0, 0.25, 1}, Inputs{0, 0, 1e-20, 3e-15}}) {
    const RunState s = Classified(in, 1000, 7);
    const RunRecord run{s, 7, "1.0.0"};
    const AreaEstimate e = EstimateArea(run);
    const std::string low = SignificantText(e.low, 5, TrailingZeros::kKept),
                      high = SignificantText(e.high, 5, TrailingZeros::kKept);
    for (const int width : {kNarrowestPicture, 40, 60, 80}) {
      for (const bool colour : {false, true}) {
        const std::string name = std::to_string(width) + (colour ? "" : ", no colour");
        const auto lines = PlotLines(run, e, {.width = width, .rows = 100, .picture_rows = 40},
                                     PlotStyle{colour, false});
        const Drawn drawn = PictureRows(lines);
        ASSERT_FALSE(drawn.rows.empty()) << name;
        std::vector<std::string> text;  // the lines around the picture
        for (size_t k = 0; k < lines.size(); ++k) {
          EXPECT_LE(CellsOf(lines[k]), width) << name << ": " << lines[k];
          if (k < drawn.first || k > drawn.first + drawn.rows.size() + 1)
            text.push_back(Plain(lines[k]));
        }
        const auto on_a_line = [&](const std::string& part) {
          return std::any_of(text.begin(), text.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
          });
        };
        EXPECT_TRUE(on_a_line("95 %: " + low + " … " + high)) << name;
        EXPECT_TRUE(on_a_line("точно: " + SignificantText(e.exact, 5, TrailingZeros::kKept)))
            << name;
        EXPECT_TRUE(on_a_line("точек: 1000")) << name;
        for (size_t v = 0; v < 3; ++v) {
          EXPECT_TRUE(on_a_line(" " + std::to_string(e.verdicts[v]))) << name;
        }
        // No line starts or ends inside a number: a digit or a point at a
        // break has a blank or the line's end beside it.
        for (size_t k = 0; k + 1 < text.size(); ++k) {
          const std::string& a = text[k];
          const std::string& b = text[k + 1];
          const bool a_digit =
              !a.empty() && (std::isdigit(static_cast<unsigned char>(a.back())) || a.back() == '.');
          const bool b_digit = !b.empty() && (std::isdigit(static_cast<unsigned char>(b[0])) ||
                                              b[0] == '.' || b[0] == '%');
          EXPECT_FALSE(a_digit && b_digit) << name << ": \"" << a << "\" / \"" << b << "\"";
          EXPECT_FALSE(b.starts_with("%")) << name << ": " << b;
        }
      }
    }
  }
  // Too narrow for a picture: it says so once, however narrow, no caption.
  const RunState s = Classified({0, 0, 0.25, 1}, 100, 7);
  const RunRecord run{s, 7, "1.0.0"};
  const AreaEstimate e = EstimateArea(run);
  for (const int width : {kNarrowestPicture - 1, 20, 10, 1}) {
    const auto lines =
        PlotLines(run, e, {.width = width, .rows = 100, .picture_rows = 40}, PlotStyle{});
    std::string all;
    for (const std::string& line : lines) {
      EXPECT_LE(CellsOf(line), width) << width;
      all += line;
    }
    if (width >= 10) {
      EXPECT_EQ(std::regex_replace(all, std::regex(" "), ""),
                "Длярисунканужнонеменьше30столбцов,аих" + std::to_string(width) + ".")
          << width;
      EXPECT_LE(lines.size(), 8u) << width;
    }
    EXPECT_EQ(all.find("площадь"), std::string::npos) << width;
  }
}

}  // namespace
}  // namespace tochki::test
