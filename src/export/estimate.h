// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The Monte Carlo estimate of the region's area from a classified run: the
// share k / n of the points in the region (verdict 1 or 2) times the area of
// the rectangle they were drawn from, with its 95 % Wilson score interval,
// beside the exact area. Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>

#include "export/run_record.h"

namespace tochki {

// 1.959963984540054: the two-sided 95 % point of the standard normal law.
inline constexpr double kZ95 = 1.959963984540054;

// An interval on a fraction, 0 <= low <= high <= 1.
struct FractionInterval {
  double low = 0, high = 0;
};

// The 95 % Wilson score interval on the fraction k / n of successes in n
// trials (k <= n): the fractions p for which |k / n - p| is at most kZ95
// standard errors sqrt(p (1 - p) / n). Unlike k / n +- its own standard
// error it stays inside 0..1 and does not shrink to a point at k = 0 or
// k = n. For n = 0 (nothing known) the whole of 0..1.
FractionInterval WilsonInterval(uint32_t k, uint32_t n);

struct AreaEstimate {
  uint32_t count = 0;         // n: the points drawn (max)
  uint32_t in_region = 0;     // k: points with verdict 1 or 2
  double rectangle_area = 0;  // the sampling rectangle's area
  double estimate = 0;        // k / n x rectangle_area (0 when n = 0)
  double low = 0, high = 0;   // 95 % Wilson score interval on k/n, x rectangle_area
  double exact = 0;           // RegionArea(a, Rc)
  // The standard error of the estimate when the region's share of the
  // rectangle is the exact one, p = exact / rectangle_area:
  // rectangle_area x sqrt(p (1 - p) / n); 0 when n or p (1 - p) is 0. The
  // gap below is measured in it, so it says how likely a gap that large is
  // by luck alone (and a run with k = 0 or k = n is not taken as a perfect
  // one).
  double standard_error_at_exact = 0;
  // The gap between the estimate and the exact area in those standard
  // errors, (estimate - exact) / standard_error_at_exact; 0 when that is 0.
  double gap_in_standard_errors = 0;
  // The interval's half-width, (high - low) / 2, the "+-" of the estimate.
  double half_width = 0;
  // The points counted under each verdict 0, 1 and 2.
  std::array<uint32_t, 3> verdicts{};
};

AreaEstimate EstimateArea(const RunRecord& run);

}  // namespace tochki
