// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture of the run after the listing (--plot): in a batch run as text
// on standard output after the listing; on the terminal as a screen of its
// own, the picture drawn to fit the terminal with "Нажмите Enter" under it,
// drawn again at a resize, until Enter ends the run.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "export/run_record.h"

namespace tochki {

struct PlotChoice {
  bool on = false;
  bool colour = true;  // colour SGR; else none at all
  int columns = 80;    // the batch picture's width
  int colours = 256;   // with colour, the terminal's: 256, or 8 (its basic ones)
};

// The width a batch picture takes from the COLUMNS variable's value
// (nullptr: unset): a number of 1 to 1000 columns; else 80.
int PlotColumns(const char* columns);

// Whether the terminal TERM names (nullptr: unset) shows colours: not an
// unknown one, "dumb", a VT terminal of DEC's ("vt100", "vt220"...) nor a
// monochrome entry ("...-mono", "...-m").
bool TermHasColours(const char* term);

// The colours the picture draws in on the terminal TERM names (nullptr:
// unset), whose terminfo entry gives it `entry_colours` (-1: there is no
// entry): 256 where it has as many, its 8 basic colours where it has at
// least those, none where it has fewer. With no entry, the name decides
// (TermHasColours): the 8 basic colours, which a terminal with any colour
// has, or none. 0: no colour.
int PlotColours(int entry_colours, const char* term);

// The picture for standard output: `columns` wide and as many rows as keep
// the scale, at most 40, then its caption; each line ended by LF.
std::string BatchPlotText(const RunRecord& run, const PlotChoice& plot);

// The terminal's picture screen for `cols` x `rows` cells: the picture and
// its caption in the rows the prompt and the line under it leave, then
// "Нажмите Enter", the cursor on the line under it.
// `colours`: with colour, 256 or 8.
std::string PlotScreen(const RunRecord& run, bool colour, int cols, int rows, int colours = 256);

// The picture screen until Enter; the run's normal end follows
// (RunPhases).
void PlotPhase(const RunRecord& run, const PlotChoice& plot, Console& con);

}  // namespace tochki
