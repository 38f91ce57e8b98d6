// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's entry, as a build's main calls it: the command line, the
// files it names, the terminal (or, for --batch, standard input and
// output), the screen's shape, then the run's phases.
//
// What differs between builds of the program is handed in: its version,
// where its translations are installed, and what the build does once the
// terminal is started, before the run's phases. The program users get does
// nothing there (driver/main.cpp); the tests' build of it gives the
// terminal a clock of the test's and the like (tests/e2e/hooked/main.cpp).
#pragma once

#include "platform/terminal.h"

namespace tochki {

struct ProgramBuild {
  const char* version = "";
  const char* locale_dir = "";  // platform/user_language.h
  void (*on_terminal_started)(Terminal& terminal) = nullptr;
};

// The exit code of a run that ends before its phases (an answer to --help,
// a refusal, no terminal); a run that gets to its phases ends in the exit
// sequence (base/stop.h) and never returns.
int RunProgram(int argc, char** argv, const ProgramBuild& build);

}  // namespace tochki
