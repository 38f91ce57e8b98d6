// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run's phases, written once and in their fixed order (RunPhases):
// ClrScr, the dialogue, the classification, the files asked for on the
// command line (but one for standard output), the display choice, the
// listing, the picture (--plot), the terminal put back and the file for
// standard output, the normal end.
//
// Two front ends run them (driver/front_end.h), differing only in their
// console and in what they do with the listing: the terminal run
// (TerminalRun) shows it page by page; the batch run (BatchRun) reads its
// answers through a console that shows nothing (platform/batch_io.h) and
// hands the listing to standard output as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "driver/front_end.h"
#include "driver/plot_phase.h"
#include "platform/batch_io.h"
#include "platform/safe_file.h"
#include "run/run_state.h"

namespace tochki {

struct RunOptions {
  std::optional<uint32_t> seed;  // else the time of day's
  std::string_view version;      // for the files' captions
  OutputFiles* files = nullptr;  // written after the classification (driver/exports.h)
  PlotChoice plot;               // --plot: the picture after the listing
};

// The seed the run's generator starts from: the one given, else the time of
// day's, read now.
uint32_t RunSeed(const RunOptions& options);

[[noreturn]] void RunPhases(RunState& s, Console& con, FrontEnd& front, const RunOptions& options);

// On the terminal: the listing's pages, with their pauses.
class TerminalRun final : public FrontEnd {
 public:
  void List(RunState& s, Console& con) override;
  void Plot(const RunRecord& run, const PlotChoice& plot, Console& con) override;
};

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
