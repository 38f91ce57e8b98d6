// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "phases/run_phases.h"

#include "base/stop.h"
#include "listing/display.h"
#include "phases/dialogue.h"
#include "region/classify.h"
#include "region/random.h"

namespace tochki {

uint32_t RunSeed(const RunOptions& o) {
  return o.seed ? *o.seed : SeedFromTime(o.time_of_day());
}

void RunPhases(RunState& s, Console& con, FrontEnd& front, const RunOptions& o) {
  con.ClrScr();
  Dialogue(s, con, front);
  // Seeded as the phase begins (from the time of day, unless a seed was
  // given); writes nothing on the screen.
  const uint32_t seed = RunSeed(o);
  Classify(s, seed);
  if (o.classified) o.classified(RunRecord{s, seed, o.version});
  front.Reading(kChoiceAnswer);
  ReadChoice(s, con);
  front.List(s, con);
  if (o.plot.on) front.Plot(RunRecord{s, seed, o.version}, o.plot, con);
  // The normal end, the same for every front end and with or without the
  // picture; a file for standard output comes after the last screen.
  if (o.ending) o.ending();
  ExitProgram(0);
}

void TerminalRun::List(RunState& s, Console& con) {
  ListPages(s, con);
}

void TerminalRun::Plot(const RunRecord& run, const PlotChoice& plot, Console& con) {
  PlotPhase(run, plot, con);
}

}  // namespace tochki
