// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The display and listing phase: the display menu, the choice read into Z,
// then the points 1 to max whose verdict equals the choice (all of them for
// the choice 3) as rows of index, X, Y and verdict, at most 20 rows a page,
// with a pause for Enter after each full page and after the row of point max.
#pragma once

#include <string>
#include <string_view>

#include "base/cp866.h"
#include "console/console.h"
#include "run/run_state.h"

namespace tochki {

// The pause at a page end; the picture after the listing (--plot) ends
// with it too.
inline constexpr cp866::Text kPageEndPrompt("Нажмите Enter");

// The phase in two halves: the choice is read alike in both runs, then the
// terminal run shows the pages (ListPages) and the batch run writes the
// listing (ListingText); phases/run_phases.cpp and driver/batch_run.cpp put them together.

// The phase's first half: ClrScr, the display menu, then the choice read
// into Z (and checked).
void ReadChoice(RunState& state, Console& con);

// The phase's second half on the screen: the rows the choice picks, page by
// page, each full page and the last one ended by a pause for Enter.
void ListPages(RunState& state, Console& con);

// The listing as one text, for the batch run: the header line, then the row
// of every point 1 to max whose verdict matches Z, in order, as the pages
// show them; UTF-8, each line ended by LF, no pages and no pauses.
std::string ListingText(RunState& state);

// Builds state.row for the point Tochka[state.i], field by field through
// state.temp: IntToText(i, 5), RealToText(X, 10, 4), RealToText(Y, 10, 4),
// IntToText(Flag, 6).
void BuildRow(RunState& state);

}  // namespace tochki
