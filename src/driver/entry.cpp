// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/fill_in.h"
#include "console/console.h"
#include "console/screen.h"
#include "driver/batch_run.h"
#include "driver/command_line.h"
#include "driver/exports.h"
#include "phases/plot_phase.h"
#include "phases/run_phases.h"
#include "platform/batch_io.h"
#include "platform/clock.h"
#include "platform/complaint.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "platform/safe_file.h"
#include "platform/signals.h"
#include "platform/terminfo_colours.h"
#include "platform/user_language.h"
#include "run/run_state.h"

namespace tochki {

namespace {

constexpr int kNarrowest = 40;

// The answer to --help or --version on standard output. Exit code 1, and a
// line on standard error, when it could not all be written (a closed or
// full standard output).
int PrintAnswer(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int e = errno;
  Complain(FillIn(Tr("write error: %1"), {std::strerror(e)}));
  return 1;
}

// Why the terminal TERM names cannot be drawn on (one line, no '\n'), or ""
// when it can: it must be able to move its cursor, which "dumb" cannot and
// a terminal of no known type may not.
std::string UnusableTerm(const char* term) {
  if (term == nullptr || *term == '\0')
    return Tr("TERM is not set: the type of terminal is unknown");
  if (std::strcmp(term, "dumb") == 0) return Tr("the terminal cannot move its cursor (TERM=dumb)");
  return "";
}

// --plot's picture: in as many colours as the terminal's terminfo entry and
// COLORTERM say it has (PlotColours: 256, the basic 8, or none), and none
// at all where NO_COLOR is set to anything (no-color.org) or, in a batch
// run, standard output is not a terminal; a batch picture as wide as
// COLUMNS says. The terminfo entry is read (a file found, read and parsed)
// only where the picture may have colour.
PlotChoice PlotChoiceFor(const CommandLine& cl) {
  PlotChoice plot;
  plot.on = cl.plot;
  const char* no_color = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  const bool may_colour = cl.plot && (no_color == nullptr || *no_color == '\0') &&
                          (!cl.batch || StandardOutputIsATerminal());
  plot.colours =
      may_colour ? PlotColours(TerminfoColours(term, std::getenv("COLORTERM")), term) : 0;
  plot.colour = may_colour && plot.colours > 0;
  plot.columns = PlotColumns(std::getenv("COLUMNS"));
  return plot;
}

// The run without a terminal: the answers from standard input, the report
// of a stop on standard error (standard output is the listing's).
[[noreturn]] void RunBatch(RunState& run_state, const RunOptions& options) {
  ReportToStandardError();
  InstallBatchSignalHandlers();
  BatchRun batch;
  Screen screen(80, 25);
  Console console(screen, batch.Io());
  console.OnRefused([&batch](const Console::Refusal& r) { batch.Refused(r); });
  RunPhases(run_state, console, batch, options);
}

// The answer of a command line that asks for no run (--help, --version, a
// refusal), as its exit code; none for a run.
std::optional<int> AnswerWithoutARun(const CommandLine& cl, const char* version) {
  switch (cl.action) {
    case CommandLine::Action::kHelp:
      return PrintAnswer(UsageText());
    case CommandLine::Action::kVersion:
      return PrintAnswer(VersionText(version));
    case CommandLine::Action::kRefuse:
      Refuse(cl.error);
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  return std::nullopt;
}

// The run on the terminal. A terminal it cannot draw on is told in one line
// on standard error, exit code 1, before anything of it is touched.
int RunOnTerminal(RunState& run_state, const RunOptions& options, const ProgramBuild& build) {
  // Refused before the terminal is touched.
  if (std::string why = UnusableTerm(std::getenv("TERM")); !why.empty()) {
    Complain(why);
    return 1;
  }
  Terminal terminal;
  std::string error;
  if (!terminal.Open(error)) {
    Complain(error);
    return 1;
  }
  TerminalSize size = terminal.Size();
  if (size.cols < kNarrowest) {
    Complain(FillIn(TrN("the terminal is %1 column wide; at least %2 are needed",
                        "the terminal is %1 columns wide; at least %2 are needed",
                        static_cast<unsigned long>(size.cols)),
                    {std::to_string(size.cols), std::to_string(kNarrowest)}));
    return 1;
  }
  // The 80-column text mode where it fits, else the 40-column one; as many
  // rows as the terminal has.
  Screen screen(size.cols >= 80 ? 80 : 40, size.rows);
  if (!terminal.Start(screen, error)) {
    Complain(error);
    return 1;
  }
  if (build.on_terminal_started != nullptr) build.on_terminal_started(terminal);
  Console console(screen, terminal);
  TerminalRun front;
  RunPhases(run_state, console, front, options);
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramBuild& build) {
  InstallProcessEnd();
  SizeLimitIsAWriteError();
  UseUserLanguage(build.locale_dir);
  const CommandLine cl = ParseCommandLine(argc, argv);
  if (const std::optional<int> code = AnswerWithoutARun(cl, build.version)) return *code;
  // The run's values, owned here for the whole run: a run ends in the exit
  // sequence (base/stop.h), never by returning, so they live until the
  // process ends. What signal handlers and the exit sequence reach is kept
  // by its owners in platform/ (platform/handler_shared.h), not these.
  OutputFiles output_files;
  RunOptions options{cl.seed,
                     &ReadTimeOfDay,
                     build.version,
                     [&output_files](const RunRecord& run) { WriteExports(run, output_files); },
                     [&output_files] { WriteKeptExports(output_files); },
                     PlotChoiceFor(cl)};
  RunState run_state{};
  if (std::string why = ExportsRefused(cl.files, cl.batch); !why.empty()) {
    Refuse(why);
    return 2;
  }
  if (const int code = ExportsReady(cl.files, cl.batch, output_files); code != 0) {
    return code;
  }
  // Standard output holds a file: the run-time report goes to standard
  // error, as in a batch run.
  if (output_files.HoldsStandardOutput()) ReportToStandardError();
  if (cl.batch) RunBatch(run_state, options);
  return RunOnTerminal(run_state, options, build);
}

}  // namespace tochki
