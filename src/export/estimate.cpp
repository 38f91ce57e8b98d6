// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/estimate.h"

#include <algorithm>
#include <cmath>

#include "export/area.h"
#include "run/region_shape.h"
#include "run/verdict.h"

namespace tochki {

FractionInterval WilsonInterval(uint32_t k, uint32_t n) {
  if (n == 0) return {0, 1};
  const double nn = n, p = std::min(k, n) / nn, zz = kZ95 * kZ95;
  // The roots in q of (p - q)^2 = zz q (1 - q) / n.
  const double denominator = 1 + zz / nn;
  const double centre = (p + zz / (2 * nn)) / denominator;
  const double half = kZ95 / denominator * std::sqrt(p * (1 - p) / nn + zz / (4 * nn * nn));
  // At k = 0 (k = n) the low (high) end is 0 (1) exactly; rounding would
  // leave it a few units off.
  const double low = k == 0 ? 0 : std::max(0.0, centre - half);
  const double high = k >= n ? 1 : std::min(1.0, centre + half);
  return {low, high};
}

AreaEstimate EstimateArea(const RunRecord& run) {
  const RunState& s = run.state;
  AreaEstimate e;
  e.count = PointCount(s);
  e.verdicts = CountVerdicts(s);
  e.in_region = e.verdicts[1] + e.verdicts[2];
  const RegionShape shape = ShapeOf(s);
  e.rectangle_area = shape.rectangle.Area();
  e.exact = RegionArea(shape);
  const FractionInterval band = WilsonInterval(e.in_region, e.count);
  if (e.count > 0) e.estimate = e.in_region / double(e.count) * e.rectangle_area;
  e.low = band.low * e.rectangle_area;
  e.high = band.high * e.rectangle_area;
  e.half_width = (e.high - e.low) / 2;
  if (e.count > 0 && e.rectangle_area > 0) {
    const double p = std::clamp(e.exact / e.rectangle_area, 0.0, 1.0);
    e.standard_error_at_exact = e.rectangle_area * std::sqrt(p * (1 - p) / e.count);
  }
  if (e.standard_error_at_exact > 0)
    e.gap_in_standard_errors = (e.estimate - e.exact) / e.standard_error_at_exact;
  return e;
}

}  // namespace tochki
