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
         "Asks on the terminal for a circle (centre, radius), the side of a triangle and a\n"
         "number of points (at most 1000), classifies that many random points against the\n"
         "triangle minus the circle and lists them.\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n";
}

}  // namespace tochki
