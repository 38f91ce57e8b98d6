// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/plot_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "export/number_text.h"
#include "export/text_cells.h"

namespace tochki {
namespace {

// 10^0 to 10^11, exact in double: what std::pow(10, power) gives for them.
constexpr std::array<double, 12> kTens = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,
                                          1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

// The cell of n that holds the share t (0 at the edge counted from).
int CellOf(double t, int n) {
  return static_cast<int>(std::clamp(std::floor(t * n), 0.0, n - 1.0));
}

// The ticks at the multiples of `step` in [lo, hi], their cells from `at`
// and no text yet; none if there would be more than `most`.
template <typename At>
std::vector<PlotTick> TicksOfStep(double lo, double hi, double step, int most, const At& at) {
  const double first = std::ceil(lo / step), last = std::floor(hi / step);
  if (!(first <= last) || last - first + 1 > most) return {};
  const int count = static_cast<int>(last - first) + 1;
  std::vector<PlotTick> ticks(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    PlotTick& t = ticks[static_cast<size_t>(k)];
    t.value = (first + k) * step;
    t.cell = at(t.value);
  }
  return ticks;
}

// The ticks' texts, with the decimals of `step` between them.
void Label(std::vector<PlotTick>& ticks, double step) {
  std::vector<double> values;
  values.reserve(ticks.size());
  for (const PlotTick& t : ticks) values.push_back(t.value);
  std::vector<std::string> texts = CommonDecimals(values, step);
  for (size_t k = 0; k < ticks.size(); ++k) ticks[k].text = std::move(texts[k]);
}

// The first of the steps 1, 2, 5 times a power of ten, from the one just
// under span / cells up to ten times the span, whose ticks are `spaced`
// (their cells far enough apart) and whose labels `fit`. The labels are
// written only for steps whose cells are spaced: writing them is most of
// the work, and the finer steps fail on their cells alone.
template <typename At, typename Spaced, typename Fit>
std::vector<PlotTick> FirstFitting(double lo, double hi, int cells, const At& at,
                                   const Spaced& spaced, const Fit& fit) {
  const double span = hi - lo;
  if (!(span > 0 && std::isfinite(span) && std::isfinite(lo) && std::isfinite(hi) && cells > 0))
    return {};
  const double finest = PowerOfTenBelow(span / cells);
  // From span / cells to 10 span: at most as many powers of ten as a
  // count of cells has digits, and two.
  for (int power = 0; power < 12; ++power) {
    const double unit = finest * kTens[static_cast<size_t>(power)];
    if (unit > 10 * span) break;
    for (const double f : {1.0, 2.0, 5.0}) {
      const double step = unit * f;
      // A step too fine for a double to tell its multiples apart.
      if (!(step > std::max(std::fabs(lo), std::fabs(hi)) * 1e-14)) continue;
      std::vector<PlotTick> ticks = TicksOfStep(lo, hi, step, cells + 1, at);
      if (ticks.empty() || !spaced(ticks)) continue;
      Label(ticks, step);
      if (fit(ticks)) return ticks;
    }
  }
  return {};
}

}  // namespace

int LabelStart(int col, int cells, int cols, int room) {
  return std::max(std::min(col - (cells - 1) / 2, cols - cells), -room);
}

std::vector<PlotTick> BottomTicks(double left, double right, int cols, int room) {
  const auto at = [&](double x) { return CellOf((x - left) / (right - left), cols); };
  const auto spaced = [](const std::vector<PlotTick>& ticks) {
    for (size_t k = 1; k < ticks.size(); ++k) {
      if (ticks[k].cell - ticks[k - 1].cell < 8) return false;
    }
    return true;
  };
  const auto fit = [&](const std::vector<PlotTick>& ticks) {
    int end = -room - 2;  // where the last label ended, less the two blanks
    for (const PlotTick& t : ticks) {
      const int cells = CellsOf(t.text);
      const int start = LabelStart(t.cell, cells, cols, room);
      if (start < -room || start + cells > cols || start < end + 2) return false;
      end = start + cells;
    }
    return true;
  };
  return FirstFitting(left, right, cols, at, spaced, fit);
}

std::vector<PlotTick> LeftTicks(double bottom, double top, int rows) {
  const auto at = [&](double y) { return CellOf((top - y) / (top - bottom), rows); };
  const auto spaced = [](const std::vector<PlotTick>& ticks) {
    for (size_t k = 1; k < ticks.size(); ++k) {
      if (ticks[k - 1].cell - ticks[k].cell < 3) return false;
    }
    return true;
  };
  const auto fit = [](const std::vector<PlotTick>&) { return true; };
  std::vector<PlotTick> ticks = FirstFitting(bottom, top, rows, at, spaced, fit);
  std::reverse(ticks.begin(), ticks.end());  // from the top down
  return ticks;
}

}  // namespace tochki
