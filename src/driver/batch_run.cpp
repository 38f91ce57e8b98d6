// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/batch_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/fill_in.h"
#include "driver/answer_fault.h"
#include "listing/display.h"
#include "platform/complaint.h"
#include "platform/messages.h"

namespace tochki {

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
