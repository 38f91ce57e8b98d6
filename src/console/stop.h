// The two ends of a run: ExitProgram (normal end, Ctrl-Break) and RuntimeStop
// (a failed read or arithmetic step). Both run the exit sequence:
//   1. the registered restore hook puts the terminal back (once);
//   2. a run-time stop writes "Runtime error NNN at SSSS:OOOO." CR LF to
//      standard output, byte by byte, ignoring write errors;
//   3. the process ends with the exit code modulo 256.
// They never return, however deep the caller.
#pragma once

#include "real/site.h"

namespace tochki {

// Called once by the exit sequence before anything is written; the terminal
// layer registers its restore here. Must be async-signal-safe.
using RestoreHook = void (*)();
void SetRestoreHook(RestoreHook hook);

[[noreturn]] void ExitProgram(int code);
[[noreturn]] void RuntimeStop(int code, Location where);
[[noreturn]] inline void RuntimeStop(int code, const Site& site) {
  RuntimeStop(code, location_of(site));
}

// The report line, without writing it: "Runtime error 205 at 1A2B:3C4D.\r\n".
// Fills buf (at least 32 bytes) and returns the length.
int FormatReport(int code, Location where, char* buf);

}  // namespace tochki
