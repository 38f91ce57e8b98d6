#include "driver/command_line.h"

#include <string_view>

namespace tochki {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  if (argc <= 1) return cl;
  std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    cl.action = CommandLine::Action::kHelp;
  } else if (argc == 2 && first == "--version") {
    cl.action = CommandLine::Action::kVersion;
  } else {
    cl.action = CommandLine::Action::kRefuse;
    std::string_view bad = first;
    if (first == "--help" || first == "--version") bad = argv[2];
    bool option = bad.starts_with("-");
    cl.error =
        std::string(option ? "unknown option '" : "unexpected argument '") + std::string(bad) + "'";
  }
  return cl;
}

const char* UsageText() {
  return "Usage: tochki [--help | --version]\n"
         "Asks on the terminal for a circle (centre, radius), the side of an equilateral\n"
         "triangle and a number of points (at most 1000), classifies that many random\n"
         "points against the triangle minus the circle and lists them, 20 rows a page.\n"
         "The dialogue, in Russian, runs on the controlling terminal (/dev/tty).\n"
         "\n"
         "Options:\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Keys: Enter ends a line, Backspace erases a character and Esc the whole line,\n"
         "Ctrl-D and Ctrl-F bring back one or all characters of the previous line,\n"
         "Ctrl-C stops the program.\n"
         "\n"
         "Exit status:\n"
         "  0              the run ended normally\n"
         "  106            an answer was not a number of the kind asked for\n"
         "  200, 205, 207  an arithmetic error (205: a result beyond the number range)\n"
         "  255            Ctrl-C, or SIGINT\n"
         "  1              no controlling terminal, or one narrower than 40 columns\n"
         "  2              a bad command-line argument\n"
         "  128+N          ended by signal N: 143 SIGTERM, 129 SIGHUP or a hang-up\n"
         "\n"
         "See tochki(1) for the whole dialogue, the number syntax and the listing.\n";
}

}  // namespace tochki
