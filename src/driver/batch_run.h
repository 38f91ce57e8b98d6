// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The batch run's front end (BatchRun): it reads its answers through a
// console that shows nothing (platform/batch_io.h) and hands the listing to
// standard output as text. The phases it runs are phases/run_phases.h's.
#pragma once

#include <string>

#include "console/console.h"
#include "phases/front_end.h"
#include "platform/batch_io.h"

namespace tochki {

// Without a terminal: the answers from standard input, through its console
// port Io(), and the listing as text on standard output.
class BatchRun final : public FrontEnd {
 public:
  BatchRun() : io_([this](int read_error) { return EndOfInputText(read_error); }) {}

  BatchIo& Io() { return io_; }

  void Reading(const AnswerName& answer) override { reading_ = &answer; }
  // Says on standard error which line and answer was refused, and why
  // (Console::OnRefused).
  void Refused(const Console::Refusal& refusal) const;
  void List(RunState& s, Console& con) override;
  void Plot(const RunRecord& run, const PlotChoice& plot, Console& con) override;

 private:
  // Text onto standard output; a failure is told at the end of the run.
  void WriteOut(const std::string& text);

  // The complaint when the input ends (read_error 0) or
  // cannot be read before the answer in hand was given.
  std::string EndOfInputText(int read_error) const;

  BatchIo io_;
  const AnswerName* reading_ = nullptr;  // the answer in hand: its line is io_.LineNumber()
  bool out_failed_ = false;              // standard output could not be written
};

}  // namespace tochki
