// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The process end of the exit sequence (base/stop.h): the terminal put back
// through the restore hook, the run-time report written to standard output,
// then _exit with the code modulo 256. What it reads is its own (the hook,
// where the report goes, the late faults), and the terminal's descriptor,
// which it asks platform/signals.h for.
//
// Two additions for the runs that write files or run without a terminal:
// the report can go to standard error instead (the batch run, whose standard
// output holds the listing), and faults found late in the run (a file that
// could not be written) are told on standard error at the end, after the
// terminal is put back, turning an exit code of 0 into 1.
#pragma once

#include <string_view>

namespace tochki {

// Installs it; main does so first thing, and so does any process that may
// stop (the tests' children).
void InstallProcessEnd();

// Run once by the exit sequence before anything is written; the terminal
// registers its restore here when it takes the terminal. Must be
// async-signal-safe.
using RestoreHook = void (*)();
void SetRestoreHook(RestoreHook hook);

// From now on the report goes to standard error, its line ended by LF.
void ReportToStandardError();

// Keeps `line` (one line, '\n' added) to be written to standard error when
// the process ends; a normal end then exits with 1. A line longer than a
// kilobyte is shortened in its middle (marked "..."), and so is the line
// that finds less room than that left of the few kilobytes kept; a line
// that finds none is dropped, the earlier ones ending the run with 1 all
// the same. Not for signal handlers.
void NoteLateFault(std::string_view line);

}  // namespace tochki
