// tochki: entry point. The command line, the terminal, the screen's shape,
// then the run's phases.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "platform/process_end.h"
#include "platform/terminal.h"
#include "run/run_state.h"

namespace {

// The one instance of the run's state: static storage, so all of it is zero
// before the first statement, as the phases expect.
tochki::RunState run_state;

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

void TestHooks(tochki::Terminal& terminal) {
  if (std::getenv("TOCHKI_TEST_STACK_OVERFLOW") == nullptr) return;
  (void)terminal.WaitKey();
  (void)Deeper(0);
}
#endif

// The answer to --help or --version on standard output; exit code 1 when it
// could not be written (a closed or full standard output).
int PrintAnswer(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tochki::InstallProcessEnd();
  using tochki::CommandLine;
  CommandLine cl = tochki::ParseCommandLine(argc, argv);
  switch (cl.action) {
    case CommandLine::Action::kHelp:
      return PrintAnswer(tochki::UsageText());
    case CommandLine::Action::kVersion:
      return PrintAnswer("tochki " TOCHKI_VERSION "\n");
    case CommandLine::Action::kRefuse:
      (void)std::fprintf(stderr, "tochki: %s\n%s", cl.error.c_str(), tochki::UsageText());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }

  static tochki::Terminal terminal;
  std::string error;
  if (!terminal.Open(error)) {
    (void)std::fprintf(stderr, "tochki: %s\n", error.c_str());
    return 1;
  }
  tochki::TerminalSize size = terminal.Size();
  if (size.cols < kNarrowest) {
    (void)std::fprintf(stderr, "tochki: the terminal is %d columns wide; at least %d are needed\n",
                       size.cols, kNarrowest);
    return 1;
  }
  // The 80-column text mode where it fits, else the 40-column one; as many
  // rows as the terminal has.
  static tochki::Screen screen(size.cols >= 80 ? 80 : 40, size.rows);
  if (!terminal.Start(screen, error)) {
    (void)std::fprintf(stderr, "tochki: %s\n", error.c_str());
    return 1;
  }
#ifdef TOCHKI_TEST_HOOKS
  TestHooks(terminal);
#endif
  static tochki::Console console(screen, terminal);
  tochki::RunProgram(run_state, console);
}
