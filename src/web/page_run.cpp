// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "web/page_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/digits.h"
#include "base/stop.h"
#include "console/console.h"
#include "console/screen.h"
#include "export/csv.h"
#include "export/json.h"
#include "export/svg.h"
#include "phases/run_phases.h"
#include "region/random.h"
#include "run/run_state.h"
#include "web/page_imports.h"
#include "web/page_terminal.h"

namespace tochki {

namespace {

// The terminal whose frame under way the exit sequence sends: the one run,
// which lives until the process ends.
PageTerminal* page_terminal = nullptr;

// The exit sequence's end (base/stop.h): the frame under way onto the page,
// the report on standard output, then the exit code to the page.
void EndInPage(int code, const char* report, int length) {
  if (page_terminal != nullptr) page_terminal->Flush();
  if (length > 0) {
    std::fwrite(report, 1, static_cast<size_t>(length), stdout);
    std::fflush(stdout);
  }
  std::_Exit(code & 0xff);
}

// The room Asyncify keeps the program's call stack in while it waits for a
// key (web/wasi.js). Handed to the page by an import, not read through an
// export: wasm-ld wraps every export of a command in the run of the
// static constructors and destructors, which would end the run's objects.
constexpr size_t kAsyncRoom = 64 * 1024;
alignas(16) unsigned char async_room[kAsyncRoom];

TimeOfDay PageClock() {
  int32_t parts[4] = {};
  PageTimeOfDay(parts);
  return {parts[0], parts[1], parts[2], parts[3]};
}

// The run's files for the page, each whole as the terminal build writes it
// for --csv, --json and --svg.
void HandFiles(const RunRecord& run) {
  const std::string csv = CsvText(run);
  PageFile(0, csv.data(), csv.size());
  const std::string json = JsonText(run);
  PageFile(1, json.data(), json.size());
  const std::string svg = SvgText(run);
  PageFile(2, svg.data(), svg.size());
}

}  // namespace

PageOptions ParsePageArguments(int argc, const char* const* argv) {
  PageOptions o;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--plot") {
      o.plot = true;
    } else if (arg == "--seed" && k + 1 < argc) {
      o.seed = ParseSeed(argv[++k]);
      if (!o.seed) o.valid = false;
    } else {
      o.valid = false;
    }
  }
  return o;
}

int RunInPage(int argc, const char* const* argv, std::string_view version) {
  SetProcessEnd(&EndInPage);
  PageAsyncRoom(async_room, sizeof async_room);
  const PageOptions page = ParsePageArguments(argc, argv);
  if (!page.valid) return 2;
  // Owned here for the whole run, which ends in the exit sequence.
  static RunState run_state{};
  static Screen screen(PageTerminal::kCols, PageTerminal::kRows);
  static PageTerminal terminal(screen);
  page_terminal = &terminal;
  Console console(screen, terminal);
  TerminalRun front;
  // The seed is the time of day's unless given, as on the terminal, but
  // read as the run starts rather than as the points are drawn, so that
  // the page can show it from the start (and a run be repeated, or checked
  // against the terminal build, from its first screen).
  const uint32_t seed = page.seed ? *page.seed : SeedFromTime(PageClock());
  PageSeed(seed);
  RunOptions options{seed, &PageClock, version, &HandFiles, {}, {}};
  // --plot's picture coloured, as on a terminal without NO_COLOR.
  options.plot.on = page.plot;
  RunPhases(run_state, console, front, options);
}

}  // namespace tochki
