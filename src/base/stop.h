// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The two ends of a run: ExitProgram (normal end, Ctrl-Break) and RuntimeStop
// (a failed read or arithmetic step). Both run the exit sequence:
//   1. the terminal is put back (once);
//   2. a run-time stop has its report "Runtime error NNN at SSSS:OOOO." CR LF
//      written to standard output;
//   3. the process ends with the exit code modulo 256.
// All three touch the operating system, so they are the process end that the
// platform installs (platform/process_end.h) before the run; here the report
// is only formatted. They never return, however deep the caller; a stop with
// no process end installed is a programming error and aborts.
#pragma once

#include "base/site.h"

namespace tochki {

// Ends the process with `code`, after putting the terminal back and writing
// `length` bytes of `report` to standard output (none for a normal end).
// Must be async-signal-safe and must not return. Installed once, before
// anything can stop: it is the one thing this layer keeps for the process,
// as the layers below the platform cannot name what ends a process.
using ProcessEnd = void (*)(int code, const char* report, int length);
void SetProcessEnd(ProcessEnd end);

[[noreturn]] void ExitProgram(int code);
[[noreturn]] void RuntimeStop(int code, Location where);
[[noreturn]] inline void RuntimeStop(int code, const Site& site) {
  RuntimeStop(code, LocationOf(site));
}

// The report line, without writing it: "Runtime error 205 at 1A2B:3C4D.\r\n".
// Fills buf (at least 32 bytes) and returns the length.
int FormatReport(int code, Location where, char* buf);

}  // namespace tochki
