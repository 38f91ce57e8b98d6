// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/program.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/fill_in.h"
#include "base/shown.h"
#include "base/stop.h"
#include "driver/answer_fault.h"
#include "driver/dialogue.h"
#include "export/csv.h"
#include "export/json.h"
#include "export/run_record.h"
#include "export/svg.h"
#include "listing/display.h"
#include "platform/batch_io.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "region/classify.h"
#include "region/random.h"

namespace tochki {

uint32_t RunSeed(const RunOptions& o) {
  return o.seed ? *o.seed : SeedFromTime(ReadTimeOfDay());
}

std::string FileFaultText(const std::string& path, const FileResult& fault) {
  const std::string reason = std::strerror(fault.error);
  std::string text;
  switch (fault.step) {
    case FileResult::Step::kFolder:
      text = Tr("cannot write '%1': folder '%2': %3");
      break;
    case FileResult::Step::kCreate:
      text = Tr("cannot write '%1': cannot create a file in folder '%2': %3");
      break;
    default:
      text = Tr("cannot write '%1': %3");
      break;
  }
  // The names as typed, their control characters escaped.
  return FillIn(text, {Shown(path), Shown(fault.folder), reason});
}

std::vector<std::string> RunFileNames(const RunOptions& o) {
  std::vector<std::string> names;
  if (o.csv) names.push_back(*o.csv);
  if (o.svg) names.push_back(*o.svg);
  if (o.json) names.push_back(*o.json);
  return names;
}

void WriteRunFiles(const RunState& s, uint32_t seed, const RunOptions& o) {
  if (o.files == nullptr || o.files->Count() == 0) return;
  const RunRecord record{s, seed, o.version};
  std::vector<std::string> texts;
  if (o.csv) texts.push_back(CsvText(record));
  if (o.svg) texts.push_back(SvgText(record));
  if (o.json) texts.push_back(JsonText(record));
  const std::vector<FileResult> results = o.files->Write({texts.begin(), texts.end()});
  const std::vector<std::string> names = RunFileNames(o);
  for (size_t k = 0; k < results.size(); ++k) {
    if (!results[k].Ok()) NoteLateFault("tochki: " + FileFaultText(names[k], results[k]));
  }
}

void RunPhases(RunState& s, Console& con, FrontEnd& front, const RunOptions& o) {
  con.ClrScr();
  Dialogue(s, con, front);
  // Seeded as the phase begins (from the time of day, unless a seed was
  // given); writes nothing on the screen.
  const uint32_t seed = RunSeed(o);
  Classify(s, seed);
  WriteRunFiles(s, seed, o);
  front.Reading(kChoiceAnswer);
  ReadChoice(s, con);
  front.List(s, con);
  if (o.plot.on) front.Plot(RunRecord{s, seed, o.version}, o.plot, con);
  ExitProgram(0);
}

void TerminalRun::List(RunState& s, Console& con) {
  ListPages(s, con);
}

void TerminalRun::Plot(const RunRecord& run, const PlotChoice& plot, Console& con) {
  PlotPhase(run, plot, con);
}

void BatchRun::Refused(const LineBuffer& line, bool whole_number) const {
  // Every read is announced first (Reading), so an answer is in hand.
  if (reading_ == nullptr) std::abort();
  const std::string_view word = AnswerWord(line);
  (void)WriteStandardError(
      "tochki: " + BadAnswerText(io_.LineNumber(), *reading_, word, FaultOf(word, whole_number)) +
      "\n");
}

void BatchRun::List(RunState& s, Console& /*con*/) {
  WriteOut(ListingText(s));
}

// After the listing on standard output, unless that could not be written.
void BatchRun::Plot(const RunRecord& run, const PlotChoice& plot, Console& /*con*/) {
  if (!out_failed_) WriteOut(BatchPlotText(run, plot));
}

void BatchRun::WriteOut(const std::string& text) {
  if (!WriteStandardOutput(text)) {
    const int error = errno;
    out_failed_ = true;
    NoteLateFault(std::string("tochki: ") + Tr("cannot write the listing to standard output: ") +
                  std::strerror(error));
  }
}

std::string BatchRun::EndOfInputText(int read_error) const {
  if (read_error != 0) {
    return std::string("tochki: ") + Tr("cannot read the answers from standard input: ") +
           std::strerror(read_error);
  }
  // Every read is announced first (Reading), so an answer is in hand.
  if (reading_ == nullptr) std::abort();
  return std::string("tochki: ") + Tr(reading_->missing);
}

}  // namespace tochki
