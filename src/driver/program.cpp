// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/program.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/fill_in.h"
#include "base/stop.h"
#include "driver/answer_fault.h"
#include "driver/dialogue.h"
#include "driver/exports.h"
#include "export/run_record.h"
#include "listing/display.h"
#include "platform/batch_io.h"
#include "platform/clock.h"
#include "platform/complaint.h"
#include "platform/messages.h"
#include "region/classify.h"
#include "region/random.h"

namespace tochki {

// Tests whether a seed was given, not its value, so --seed 0 really starts from 0. Without one
// each call reads the clock anew, so RunPhases calls this once and hands the same value to the
// classification, the files and the picture.
uint32_t RunSeed(const RunOptions& o) {
  return o.seed ? *o.seed : SeedFromTime(ReadTimeOfDay());
}

void RunPhases(RunState& s, Console& con, FrontEnd& front, const RunOptions& o) {
  con.ClrScr();
  Dialogue(s, con, front);
  // Seeded as the phase begins (from the time of day, unless a seed was
  // given); writes nothing on the screen.
  const uint32_t seed = RunSeed(o);
  Classify(s, seed);
  if (o.files != nullptr) WriteExports(RunRecord{s, seed, o.version}, *o.files);
  front.Reading(kChoiceAnswer);
  ReadChoice(s, con);
  front.List(s, con);
  if (o.plot.on) front.Plot(RunRecord{s, seed, o.version}, o.plot, con);
  // The normal end, the same for every front end and with or without the
  // picture; a file for standard output comes after the last screen.
  if (o.files != nullptr) WriteKeptExports(*o.files);
  ExitProgram(0);
}

void TerminalRun::List(RunState& s, Console& con) {
  ListPages(s, con);
}

void TerminalRun::Plot(const RunRecord& run, const PlotChoice& plot, Console& con) {
  PlotPhase(run, plot, con);
}

void BatchRun::Refused(const Console::Refusal& refusal) const {
  // Every read is announced first (Reading), so an answer is in hand.
  if (reading_ == nullptr) std::abort();
  Complain(BadAnswerText(io_.LineNumber(), *reading_, refusal));
}

void BatchRun::List(RunState& s, Console& /*con*/) {
  WriteOut(ListingText(s));
}

// After the listing on standard output, unless that could not be written.
void BatchRun::Plot(const RunRecord& run, const PlotChoice& plot, Console& /*con*/) {
  // List runs first and sets the flag through WriteOut, so a failed listing is reported once and
  // no picture is tried.
  if (!out_failed_) WriteOut(BatchPlotText(run, plot));
}

void BatchRun::WriteOut(const std::string& text) {
  if (!WriteStandardOutput(text)) {
    const int error = errno;
    out_failed_ = true;
    Complain(FillIn(Tr("cannot write the listing to standard output: %1"), {std::strerror(error)}),
             Told::kAtEnd);
  }
}

std::string BatchRun::EndOfInputText(int read_error) const {
  if (read_error != 0) {
    return FillIn(Tr("cannot read the answers from standard input: %1"),
                  {std::strerror(read_error)});
  }
  // Every read is announced first (Reading), so an answer is in hand.
  if (reading_ == nullptr) std::abort();
  return Tr(reading_->missing);
}

}  // namespace tochki
