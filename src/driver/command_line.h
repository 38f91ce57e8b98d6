// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The command line, read with getopt_long: no options runs the program;
// --help and --version answer on standard output, whatever follows them
// (the first of them given wins); "--" ends the options; a long option may
// be abbreviated while the abbreviation is unambiguous; anything else is
// refused with one line saying what was wrong. --seed, --batch, --plot and
// the files' options (--csv, --svg, --json: driver/exports.h) add to a run;
// the last of each given counts, and the files are kept in the order of
// the options that count.
//
// A new option is a line in kOwnOptions (command_line.cpp: its name, its
// argument's name and its line of the usage text), a case in ApplyOption
// that stores what it gives in a field here, and its texts translated in
// po/ru.po. A new kind of file is a row of kExports alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digits.h"
#include "driver/exports.h"

namespace tochki {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string error;  // for kRefuse: what was wrong, one line without '\n'

  std::optional<uint32_t> seed;   // --seed N: the generator's start, else the clock's
  bool batch = false;             // --batch: answers from stdin, the listing to stdout
  std::vector<ExportFile> files;  // --csv FILE and the others of kExports, as given
  bool plot = false;              // --plot: the run drawn after the listing
};

// `argv` as main() has it: getopt_long may reorder its pointers, putting
// operands after the options.
CommandLine ParseCommandLine(int argc, char* const* argv);

// The answer to --help, several lines, each ending in '\n'.
std::string UsageText();

// The answer to --version: the name and version, then the copyright and the
// licence, in the usual GNU form.
std::string VersionText(std::string_view version);

// A refusal as it goes to standard error: the complaint `error`
// (platform/complaint.h), then the line that points to --help.
std::string RefusalText(std::string_view error);
// Writes it on standard error.
void Refuse(std::string_view error);

}  // namespace tochki
