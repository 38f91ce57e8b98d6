// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// tochki: entry point. The command line, the files it names, the terminal
// (or, for --batch, standard input and output), the screen's shape, then the
// run's phases.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifdef TOCHKI_TEST_HOOKS
#include <fcntl.h>
#include <sys/mman.h>
#endif

#include "console/console.h"
#include "console/screen.h"
#include "driver/command_line.h"
#include "driver/exports.h"
#include "driver/program.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "platform/safe_file.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/user_language.h"
#include "run/run_state.h"

namespace {

using tochki::Tr;

constexpr int kNarrowest = 40;

#ifdef TOCHKI_TEST_HOOKS
// Only in the tests' build of the program: with TOCHKI_TEST_STACK_OVERFLOW
// set, the first key makes the run overflow its stack, so a test can see the
// terminal put back after a real crash.
volatile int never = -1;

[[gnu::noinline]] int Deeper(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == never) return 0;
  return Deeper(depth + 1) + frame[0];
}

// With TOCHKI_TEST_ALLOCATE set, the run does nothing but allocate and free
// memory, as a run building its frames does, so a signal from a test
// arrives in the middle of an allocation.
[[noreturn]] void AllocateForever() {
  std::vector<std::string> kept(256);
  for (size_t k = 0;; ++k) kept[k % kept.size()] = std::string(400 + k % 700, 'x');
}

// With TOCHKI_TEST_CLOCK naming a file, the terminal's clock is the count of
// microseconds the test keeps at the file's start: the key decoder's waits
// and the frames' pacing end only when the test moves it on (and, for a key
// wait, signals: platform/terminal.h, UseTestClock). The next three
// 8-byte words: the count of readings, each counted before it is read, so
// the test can tell when the program has looked at the clock since it moved
// it; the reading at which the run is to be held (0: none), so a test can
// send a signal at a moment in the middle of the run's work; and 1 once it
// is held there.
int64_t* test_clock = nullptr;

int64_t TestClockUs() {
  const int64_t reading = __atomic_add_fetch(&test_clock[1], 1, __ATOMIC_SEQ_CST);
  const int64_t hold_at = __atomic_load_n(&test_clock[2], __ATOMIC_SEQ_CST);
  if (hold_at != 0 && reading >= hold_at) {
    __atomic_store_n(&test_clock[3], 1, __ATOMIC_SEQ_CST);
    for (;;) pause();  // until a signal ends the run
  }
  return __atomic_load_n(&test_clock[0], __ATOMIC_SEQ_CST);
}

void UseTestClock(tochki::Terminal& terminal) {
  const char* path = std::getenv("TOCHKI_TEST_CLOCK");
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR | O_CLOEXEC);
  void* map = fd < 0
                  ? MAP_FAILED
                  : mmap(nullptr, 4 * sizeof(int64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (fd >= 0) close(fd);
  if (map == MAP_FAILED) std::abort();
  test_clock = static_cast<int64_t*>(map);
  terminal.UseTestClock(&TestClockUs);
}

void TestHooks(tochki::Terminal& terminal) {
  UseTestClock(terminal);
  if (std::getenv("TOCHKI_TEST_ALLOCATE") != nullptr) AllocateForever();
  if (std::getenv("TOCHKI_TEST_STACK_OVERFLOW") == nullptr) return;
  (void)terminal.WaitKey();
  (void)Deeper(0);
}
#endif

// The answer to --help or --version on standard output. Exit code 1, and a
// line on standard error, when it could not all be written (a closed or
// full standard output).
int PrintAnswer(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  int e = errno;
  (void)std::fprintf(stderr, "tochki: %s: %s\n", Tr("write error"), std::strerror(e));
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

// --plot's picture: coloured unless NO_COLOR is set to anything (no-color.org)
// or, in a batch run, standard output is not a terminal; a batch picture as
// wide as COLUMNS says.
tochki::PlotChoice PlotChoiceFor(const tochki::CommandLine& cl) {
  tochki::PlotChoice plot;
  plot.on = cl.plot;
  const char* no_color = std::getenv("NO_COLOR");
  plot.colour = (no_color == nullptr || *no_color == '\0') && (!cl.batch || isatty(STDOUT_FILENO));
  plot.columns = tochki::PlotColumns(std::getenv("COLUMNS"));
  return plot;
}

// The run without a terminal: the answers from standard input, the report
// of a stop on standard error (standard output is the listing's).
[[noreturn]] void RunBatch(tochki::RunState& run_state, const tochki::RunOptions& options) {
  tochki::ReportToStandardError();
  tochki::InstallBatchSignalHandlers();
  tochki::BatchRun batch;
  tochki::Screen screen(80, 25);
  tochki::Console console(screen, batch.Io());
  console.OnRefused([&batch](const tochki::Console::Refusal& r) { batch.Refused(r); });
  tochki::RunPhases(run_state, console, batch, options);
}

}  // namespace

int main(int argc, char** argv) {
  tochki::InstallProcessEnd();
  tochki::UseUserLanguage(TOCHKI_LOCALEDIR);
  using tochki::CommandLine;
  CommandLine cl = tochki::ParseCommandLine(argc, argv);
  switch (cl.action) {
    case CommandLine::Action::kHelp:
      return PrintAnswer(tochki::UsageText());
    case CommandLine::Action::kVersion:
      return PrintAnswer(tochki::VersionText(TOCHKI_VERSION));
    case CommandLine::Action::kRefuse:
      (void)std::fputs(tochki::RefusalText(cl.error).c_str(), stderr);
      return 2;
    case CommandLine::Action::kRun:
      break;
  }

  // The run's values, owned here for the whole run: a run ends in the exit
  // sequence (base/stop.h), never by returning, so they live until the
  // process ends. What signal handlers and the exit sequence reach is kept
  // by its owners in platform/ (platform/handler_shared.h), not these.
  tochki::OutputFiles output_files;
  tochki::RunOptions options{cl.seed, TOCHKI_VERSION, &output_files, PlotChoiceFor(cl)};
  tochki::RunState run_state{};
  if (std::string why = tochki::ExportsRefused(cl.files, cl.batch); !why.empty()) {
    (void)std::fputs(tochki::RefusalText(why).c_str(), stderr);
    return 2;
  }
  if (const int code = tochki::ExportsReady(cl.files, cl.batch, output_files); code != 0) {
    return code;
  }
  // Standard output holds a file: the run-time report goes to standard
  // error, as in a batch run.
  if (output_files.HoldsStandardOutput()) tochki::ReportToStandardError();
  if (cl.batch) RunBatch(run_state, options);

  // Refused before the terminal is touched.
  if (std::string why = UnusableTerm(std::getenv("TERM")); !why.empty()) {
    (void)std::fprintf(stderr, "tochki: %s\n", why.c_str());
    return 1;
  }
  tochki::Terminal terminal;
  std::string error;
  if (!terminal.Open(error)) {
    (void)std::fprintf(stderr, "tochki: %s\n", error.c_str());
    return 1;
  }
  tochki::TerminalSize size = terminal.Size();
  if (size.cols < kNarrowest) {
    (void)std::fputs("tochki: ", stderr);
    (void)std::fprintf(stderr,
                       tochki::TrN("the terminal is %d column wide; at least %d are needed\n",
                                   "the terminal is %d columns wide; at least %d are needed\n",
                                   static_cast<unsigned long>(size.cols)),
                       size.cols, kNarrowest);
    return 1;
  }
  // The 80-column text mode where it fits, else the 40-column one; as many
  // rows as the terminal has.
  tochki::Screen screen(size.cols >= 80 ? 80 : 40, size.rows);
  if (!terminal.Start(screen, error)) {
    (void)std::fprintf(stderr, "tochki: %s\n", error.c_str());
    return 1;
  }
#ifdef TOCHKI_TEST_HOOKS
  TestHooks(terminal);
#endif
  tochki::Console console(screen, terminal);
  tochki::TerminalRun front;
  tochki::RunPhases(run_state, console, front, options);
}
