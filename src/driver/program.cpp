// SPDX-License-Identifier: MIT
#include "driver/program.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/stop.h"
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

namespace {

void WriteFile(const std::string& path, std::string_view text) {
  const FileResult r = WriteWholeFile(path, text);
  if (!r.Ok()) NoteLateFault("tochki: " + FileFaultText(path, r));
}

}  // namespace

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
  for (const auto& [mark, value] :
       {std::pair{"%1", path}, std::pair{"%2", FolderOf(path)}, std::pair{"%3", reason}}) {
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, value);
  }
  return text;
}

void WriteRunFiles(const RunState& s, uint32_t seed, const RunOptions& o) {
  if (!o.csv && !o.svg && !o.json) return;
  const RunRecord record{s, seed, o.version};
  if (o.csv) WriteFile(*o.csv, CsvText(record));
  if (o.svg) WriteFile(*o.svg, SvgText(record));
  if (o.json) WriteFile(*o.json, JsonText(record));
}

void RunProgram(RunState& s, Console& con, const RunOptions& o) {
  con.ClrScr();
  Dialogue(s, con);
  // Seeded as the phase begins (from the time of day, unless a seed was
  // given); writes nothing on the screen.
  const uint32_t seed = RunSeed(o);
  Classify(s, seed);
  WriteRunFiles(s, seed, o);
  DisplayPhase(s, con);
  ExitProgram(0);
}

static_assert(static_cast<int>(Answer::kCount) == 4, "BatchRun::Reading follows Answer");

void BatchRun::Run(RunState& s, Console& con) {
  con.ClrScr();
  Dialogue(s, con, [this](Answer a) { reading_ = static_cast<Reading>(a); });
  const uint32_t seed = RunSeed(options_);
  Classify(s, seed);
  WriteRunFiles(s, seed, options_);
  reading_ = Reading::kChoice;
  ReadChoice(s, con);
  if (!WriteStandardOutput(ListingText(s))) {
    const int error = errno;
    NoteLateFault(std::string("tochki: ") + Tr("cannot write the listing to standard output: ") +
                  std::strerror(error));
  }
  ExitProgram(0);
}

std::string BatchRun::EndOfInputText(int read_error) const {
  if (read_error != 0) {
    return std::string("tochki: ") + Tr("cannot read the answers from standard input: ") +
           std::strerror(read_error);
  }
  static constexpr const char* kMissing[] = {
      TrLater("standard input ended before answer 1, the x of the circle centre"),
      TrLater("standard input ended before answer 2, the y of the circle centre"),
      TrLater("standard input ended before answer 3, the radius of the circle"),
      TrLater("standard input ended before answer 4, the side of the triangle"),
      TrLater("standard input ended before answer 5, the number of points"),
      TrLater("standard input ended before answer 6, the display choice")};
  return std::string("tochki: ") + Tr(kMissing[static_cast<int>(reading_)]);
}

}  // namespace tochki
