// SPDX-License-Identifier: MIT
// The display and listing phase: the display menu, the choice read into Z,
// then the points 1 to max whose verdict equals the choice (all of them for
// the choice 3) as rows of index, X, Y and verdict, at most 20 rows a page,
// with a pause for Enter after each full page and after the row of point max.
#pragma once

#include "console/console.h"
#include "run/run_state.h"

namespace tochki {

void DisplayPhase(RunState& state, Console& con);

// Builds state.row for the point Tochka[state.i], field by field through
// state.temp: IntToText(i, 5), RealToText(X, 10, 4), RealToText(Y, 10, 4),
// IntToText(Flag, 6).
void BuildRow(RunState& state);

}  // namespace tochki
