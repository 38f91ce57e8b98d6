// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run's state: every global of the program, under its own name, in one
// place. All of it is zero at start and lives for the whole run; the phases
// read and write it here.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/short_string.h"
#include "real/real.h"
#include "run/dot.h"

namespace tochki {

struct RunState {
  Real Xc, Yc, Rc, a;  // circle centre, radius, triangle side, as typed
  uint16_t max = 0;    // number of points: low 16 bits of the count typed
  uint16_t i = 0;      // current point (classification and listing)
  uint16_t j = 0;      // rows written on the current listing page
  Real Z, Param;       // the two values handed to Rezult; Z then the choice
  ShortString row, temp;
  PointTable Tochka;
};

// The points of the run, Tochka 1 to this: max, which the dialogue keeps
// within the table, and never past the table whatever max holds.
inline uint16_t PointCount(const RunState& s) {
  return std::min(s.max, PointTable::kSize);
}

}  // namespace tochki
