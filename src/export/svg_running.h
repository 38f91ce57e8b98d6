// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture's second panel, the classic figure of a Monte Carlo estimate:
// the estimate of the region's area after each of the n points drawn (the
// share of the first k points with verdict 1 or 2, times the sampling
// rectangle's area), its 95 % Wilson band, and the exact area as a dashed
// line; the number of points along x, the area along y from 0 to the
// rectangle's area.
//
// Elements by class: "running" (a polyline, vertex k at point k),
// "band" (a polygon: the band's top for k = 1..n, then its bottom back),
// "exact-line", "tick-n"/"label-n" and "tick-e"/"label-e" ticks with their
// labels, "running-legend".
#pragma once

#include <string>

#include "export/estimate.h"
#include "export/run_record.h"

namespace tochki {

struct PanelBox {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

void AppendRunningPanel(std::string& out, const RunRecord& run, const AreaEstimate& estimate,
                        const PanelBox& box);

}  // namespace tochki
