// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the ways of running the phases do differently, beside their
// console: the terminal run (the pages of the listing, with their pauses)
// and the batch run (the answers from standard input, the listing as text on
// standard output). The phases themselves are written once (phases/run_phases.h).
#pragma once

#include "console/console.h"
#include "export/run_record.h"
#include "phases/plot_phase.h"
#include "run/run_state.h"

namespace tochki {

// An answer as the messages name it. Whole sentences are kept for each use,
// as a language may decline the name differently in each.
struct AnswerName {
  int number = 0;                 // in the order asked, from 1
  const char* name = nullptr;     // untranslated (TrLater): "the y of the circle centre"
  const char* missing = nullptr;  // untranslated: the input ended before this answer
};

class FrontEnd {
 public:
  FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;
  virtual ~FrontEnd() = default;

  // Told before each answer is read (the display choice too), so a front end
  // can say which one a stop or the end of the input came at.
  virtual void Reading(const AnswerName& answer) { (void)answer; }
  // The points the choice Z picks, shown: the display phase's second half.
  virtual void List(RunState& s, Console& con) = 0;
  // --plot: the run's picture, once the listing has ended (none by default).
  virtual void Plot(const RunRecord& run, const PlotChoice& plot, Console& con) {
    (void)run;
    (void)plot;
    (void)con;
  }
};

}  // namespace tochki
