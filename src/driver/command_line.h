// The command line: no arguments runs the program; --help and --version
// answer on standard output; anything else is refused.
#pragma once

#include <string>

namespace tochki {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string error;  // for kRefuse: one line naming what was refused
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text, several lines, each ending in '\n'.
const char* UsageText();

}  // namespace tochki
