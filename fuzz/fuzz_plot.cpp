// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Any run through the terminal plot, at any size. The run is made as the
// exports' target makes it (the inputs, the count and the seed from the
// input, the points drawn and classified, or points of the input's own);
// then the picture and its lines at a width, a number of rows and a style
// from the input. Checked against the picture's rules, worked out here:
// - every point of a classified run falls inside the window, and its dot
//   (floor of its place in dots across and down) is set in its cell;
// - a cell shows a colour only where a point is, and the boundary's where
//   a boundary point is;
// - the lines are at most the rows asked for, each well-formed UTF-8 of
//   at most `width` cells, with no control character but the escape
//   sequences the style allows (SGR colours, cursor moves forward), the
//   colours back to the default at the end of every line, and no NaN or
//   infinity in the text.
//
// Input: bytes 0..30 as for the exports' target (the inputs, the count,
// the seed, the flag of points of the input's own); byte 31 the width
// (1..256), 32 the rows (1..128), 33 the picture's rows (1..128), 34 the
// style (bit 0 colour, bit 1 cursor moves); then the points' records.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "export/estimate.h"
#include "export/plot.h"
#include "export/plot_raster.h"
#include "export/run_record.h"
#include "fuzz_check.h"
#include "fuzz_run_input.h"
#include "fuzz_utf8.h"
#include "region/classify.h"
#include "run/verdict.h"

namespace {

using tochki::Real;

using tochki::fuzz::ControlCode;
using tochki::fuzz::Reader;
using tochki::fuzz::Stopped;
using tochki::fuzz::ThrowOnEnd;
using tochki::fuzz::Utf8At;

// What is wrong with a line, or "": its cells counted (a character one, a
// cursor move forward its count), its escape sequences read.
std::string LineFault(std::string_view line, int width, tochki::PlotStyle style) {
  int cells = 0;
  std::string last_sgr = "0";  // the parameters of the last colour set
  for (size_t k = 0; k < line.size();) {
    if (line[k] == '\x1b') {
      if (k + 1 >= line.size() || line[k + 1] != '[') return "ESC not starting a CSI";
      size_t e = k + 2;
      while (e < line.size() &&
             (std::isdigit(static_cast<unsigned char>(line[e])) || line[e] == ';'))
        ++e;
      if (e >= line.size()) return "an unfinished CSI";
      const std::string params(line.substr(k + 2, e - k - 2));
      if (line[e] == 'm') {
        if (!style.colour) return "a colour without colour";
        last_sgr = params;
      } else if (line[e] == 'C') {
        if (!style.cursor_moves) return "a cursor move in a file's text";
        cells += params.empty() ? 1 : std::stoi(params.substr(0, 6));
      } else {
        return std::string("a CSI ending in '") + line[e] + "'";
      }
      k = e + 1;
      continue;
    }
    uint32_t cp = 0;
    const size_t n = Utf8At(line, k, cp);
    if (n == 0) return "not UTF-8 at " + std::to_string(k);
    if (ControlCode(cp)) return "a control character";
    ++cells;
    k += n;
  }
  if (cells > width) return std::to_string(cells) + " cells";
  // The colours at the line's end: the default (no parameter, 0, 39 or 49
  // only).
  size_t start = 0;
  for (;;) {
    const size_t semi = last_sgr.find(';', start);
    const std::string p = last_sgr.substr(start, semi - start);
    if (!(p.empty() || p == "0" || p == "00" || p == "39" || p == "49"))
      return "colour left set: " + last_sgr;
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  std::string lower(line);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)
    return "NaN or infinity";
  return "";
}

void CheckPicture(std::string_view input, const tochki::RunState& s, int cols, int max_rows,
                  bool classified) {
  const tochki::PlotGrid grid = tochki::FitGrid(s, cols, max_rows);
  // The window by its edges, with the grid's size.
  const struct {
    double left, right, bottom, top;
    int cols, rows;
  } w = {grid.window.Left(), grid.window.Right(), grid.window.Bottom(),
         grid.window.Top(),  grid.cols,           grid.rows};
  auto fail = [&](const std::string& what, const std::string& want, const std::string& got) {
    tochki::fuzz::Fail(("plot: " + what).c_str(), input, want, got);
  };
  if (w.cols < 1 || w.rows < 1 || w.cols > cols || w.rows > std::max(max_rows, 1))
    fail("window size", "1.." + std::to_string(cols) + " x 1.." + std::to_string(max_rows),
         std::to_string(w.cols) + " x " + std::to_string(w.rows));
  if (!(std::isfinite(w.left) && std::isfinite(w.right) && std::isfinite(w.bottom) &&
        std::isfinite(w.top) && w.left < w.right && w.bottom < w.top))
    fail("window", "finite, of some size", "not");
  const tochki::PlotPicture pic = tochki::DrawPicture(s, tochki::CountVerdicts(s), grid);
  if (pic.cells.size() != static_cast<size_t>(w.cols) * static_cast<size_t>(w.rows))
    fail("cells", std::to_string(w.cols * w.rows), std::to_string(pic.cells.size()));
  std::vector<std::array<bool, 3>> holds(pic.cells.size());
  bool unsure = false;  // a point on a dot's edge, where rounding may go either way
  for (uint16_t k = 1; k <= s.max; ++k) {
    const tochki::Dot& p = s.Tochka[k];
    const double fx = (p.X.ToDouble() - w.left) / (w.right - w.left) * 2 * w.cols;
    const double fy = (w.top - p.Y.ToDouble()) / (w.top - w.bottom) * 4 * w.rows;
    const double ex = std::fabs(fx - std::round(fx)), ey = std::fabs(fy - std::round(fy));
    if (!std::isfinite(fx) || !std::isfinite(fy) || ex < 1e-6 || ey < 1e-6) {
      unsure = true;
      continue;
    }
    const double dx = std::floor(fx), dy = std::floor(fy);
    if (dx < 0 || dy < 0 || dx >= 2 * w.cols || dy >= 4 * w.rows) {
      if (classified)
        fail("point " + std::to_string(k) + " inside the window", "inside",
             std::to_string(dx) + "," + std::to_string(dy));
      continue;
    }
    const int col = static_cast<int>(dx), row = static_cast<int>(dy);
    const size_t cell =
        static_cast<size_t>(row / 4) * static_cast<size_t>(w.cols) + static_cast<size_t>(col / 2);
    holds[cell][p.Flag % 3] = true;
    if ((pic.cells[cell].dots & tochki::BrailleBit(col % 2, row % 4)) == 0)
      fail("point " + std::to_string(k) + "'s dot", "set", "not set");
  }
  if (unsure) return;
  for (size_t c = 0; c < pic.cells.size(); ++c) {
    const int v = pic.cells[c].verdict;
    const bool any = holds[c][0] || holds[c][1] || holds[c][2];
    if (v == -1 && any) fail("cell " + std::to_string(c) + " colour", "a verdict's", "none");
    if (v != -1 && (v < 0 || v > 2 || !holds[c][static_cast<size_t>(v)]))
      fail("cell " + std::to_string(c) + " colour", "a verdict of its points", std::to_string(v));
    if (holds[c][2] && v != 2)
      fail("cell " + std::to_string(c) + " colour", "the boundary's", std::to_string(v));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tochki::SetProcessEnd(&ThrowOnEnd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  static tochki::RunState s;
  const auto [seed, own_points] = tochki::fuzz::ReadRunHead(r, s);
  const int width = 1 + r.Byte();
  const int max_rows = 1 + r.Byte() % 128;
  const int picture_rows = 1 + r.Byte() % 128;
  const uint8_t style_bits = r.Byte();
  const tochki::PlotStyle style{(style_bits & 1) != 0, (style_bits & 2) != 0};
  try {
    tochki::Classify(s, seed);
  } catch (const Stopped&) {
    if (!own_points) return 0;  // the run stopped: nothing to draw
  }
  if (own_points) tochki::fuzz::ReadOwnPoints(r, s);
  const std::string_view input(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));

  CheckPicture(input, s, width, picture_rows, !own_points);

  const tochki::RunRecord run{s, seed, "1.0.0"};
  const tochki::AreaEstimate estimate = tochki::EstimateArea(run);
  const std::vector<std::string> lines = tochki::PlotLines(
      run, estimate, {.width = width, .rows = max_rows, .picture_rows = picture_rows}, style);
  if (lines.size() > static_cast<size_t>(max_rows))
    tochki::fuzz::Fail("plot: lines", input, "at most " + std::to_string(max_rows),
                       std::to_string(lines.size()));
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string fault = LineFault(lines[k], width, style);
    if (!fault.empty())
      tochki::fuzz::Fail(("plot: line " + std::to_string(k + 1)).c_str(), input, "well-formed",
                         fault + ": \"" + tochki::fuzz::Shown(lines[k]) + "\"");
  }
  return 0;
}
