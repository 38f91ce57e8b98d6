// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run's phases, written once and in their fixed order (RunPhases):
// ClrScr, the dialogue, the classification, the files asked for (but one for
// standard output), the display choice, the listing, the picture (--plot),
// the terminal put back and the file for standard output, the normal end.
//
// Front ends run them (phases/front_end.h), differing only in their console
// and in what they do with the listing: the terminal's (TerminalRun) shows
// it page by page, on the POSIX terminal (driver/) and in the web page's
// (web/) alike; the batch run (driver/batch_run.h) hands it to standard
// output as text. What the phases need of the world beyond the console
// comes in RunOptions, so they name no platform.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/time_of_day.h"
#include "console/console.h"
#include "export/run_record.h"
#include "phases/front_end.h"
#include "phases/plot_phase.h"
#include "run/run_state.h"

namespace tochki {

struct RunOptions {
  std::optional<uint32_t> seed;     // else the time of day's
  TimeOfDay (*time_of_day)() = {};  // the clock that seed is read from
  std::string_view version;         // for the files' captions
  // The run as the files hold it, once the points are classified: the
  // files asked for are written from it (none if empty).
  std::function<void(const RunRecord&)> classified;
  // At the normal end, before the exit: a file for standard output comes
  // after the last screen (none if empty).
  std::function<void()> ending;
  PlotChoice plot;  // --plot: the picture after the listing
};

// The seed the run's generator starts from: the one given, else the time of
// day's, read now.
uint32_t RunSeed(const RunOptions& options);

[[noreturn]] void RunPhases(RunState& s, Console& con, FrontEnd& front, const RunOptions& options);

// On a terminal: the listing's pages, with their pauses, and the picture as
// a screen of its own.
class TerminalRun final : public FrontEnd {
 public:
  void List(RunState& s, Console& con) override;
  void Plot(const RunRecord& run, const PlotChoice& plot, Console& con) override;
};

}  // namespace tochki
