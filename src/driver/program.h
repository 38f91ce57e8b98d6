// SPDX-License-Identifier: MIT
// The run's phases in their fixed order: ClrScr, the dialogue, the
// classification, the display and listing, the normal end. The files asked
// for on the command line are written right after the classification.
//
// The terminal run (RunProgram) and the batch run (BatchRun) share the
// phases; the batch run reads its answers through a console that shows
// nothing (platform/batch_io.h) and hands the listing to standard output as
// text in place of the pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "driver/dialogue.h"
#include "platform/safe_file.h"
#include "run/run_state.h"

namespace tochki {

struct RunOptions {
  std::optional<uint32_t> seed;    // else the time of day's
  std::optional<std::string> csv;  // files to write after the classification
  std::optional<std::string> svg;
  std::optional<std::string> json;
  std::string_view version;  // for the files' captions
};

// The seed the run's generator starts from: the one given, else the time of
// day's, read now.
uint32_t RunSeed(const RunOptions& options);

// Writes the files asked for; a file that cannot be written is told at the
// end of the run (platform/process_end.h).
void WriteRunFiles(const RunState& s, uint32_t seed, const RunOptions& options);

// The one-line message for a file that cannot be written, without the
// program's name.
std::string FileFaultText(const std::string& path, const FileResult& fault);

[[noreturn]] void RunProgram(RunState& s, Console& con, const RunOptions& options);

class BatchRun {
 public:
  explicit BatchRun(const RunOptions& options) : options_(options) {}

  [[noreturn]] void Run(RunState& s, Console& con);

  // The line for standard error when the input ends (read_error 0) or
  // cannot be read before the answer in hand was given.
  std::string EndOfInputText(int read_error) const;

 private:
  enum class Reading { kXc, kYc, kRc, kA, kCount, kChoice };
  const RunOptions& options_;
  Reading reading_ = Reading::kXc;
};

}  // namespace tochki
