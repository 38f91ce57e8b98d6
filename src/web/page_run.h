// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's entry in the web page: the run's phases (phases/run_phases.h)
// on the page's terminal, 80 x 25, as the terminal build runs them, the
// seed told to the page as the run starts (the page's time of day then,
// unless given) and the run's files handed to the page (web/page_imports.h)
// in place of files on a disk.
//
// The page starts it as a command line, WASI's arguments: "--seed N" (the
// page's ?seed=N; N as --seed takes it, decimal or 0x and hex digits) and
// "--plot". The run ends in the exit sequence (base/stop.h): the frame under
// way sent to the page, the run-time report on standard output (WASI's,
// which the page shows under the terminal), the exit code to the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tochki {

struct PageOptions {
  std::optional<uint32_t> seed;
  bool plot = false;
  bool valid = true;  // every argument understood
};

// The page's arguments, argv[1..argc-1].
PageOptions ParsePageArguments(int argc, const char* const* argv);

// Runs the program in the page; returns only for arguments it does not
// understand (exit code 2).
int RunInPage(int argc, const char* const* argv, std::string_view version);

}  // namespace tochki
