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
// terminal is put back, turning an exit code of 0 into 1. And a text for
// standard output may wait for the end, to come after the last screen.
#pragma once

#include <array>
#include <cstddef>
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

// Runs the restore hook now, as the exit sequence would first (once: the
// exit sequence then finds it done), for what is written after the run's
// last screen. Not for signal handlers.
void PutTerminalBack();

// From now on the report goes to standard error, its line ended by LF.
void ReportToStandardError();

// Text the exit sequence writes to `fd` once the terminal is put back,
// before the report: a run's file that goes where standard output goes,
// which written earlier would land among the screens. The text must stay
// where it is until the process ends. A failed write loses the rest of it
// and tells nothing (a normal end writes it itself: KeepForTheEnd with no
// text takes it back first). Not for signal handlers.
void KeepForTheEnd(int fd, std::string_view text);

// Keeps `line` (one line, '\n' added) to be written to standard error when
// the process ends; a normal end then exits with 1. A line longer than a
// kilobyte is shortened in its middle (marked "..."), and so is the line
// that finds less room than that left of the few kilobytes kept; a line
// that finds none is dropped, the earlier ones ending the run with 1 all
// the same. Not for signal handlers.
void NoteLateFault(std::string_view line);

// `line` in at most `room` bytes: whole where it fits, else its start and
// its end (what failed, and why) with its middle taken out, marked "...",
// cut between UTF-8 characters. The three parts, in order. Async-signal-safe.
std::array<std::string_view, 3> ShortenedLine(std::string_view line, size_t room);

// `line` and its '\n' in at most `room` bytes (the room a file-size limit
// leaves: RoomUnderSizeLimit): whole where they fit, else the line
// shortened (ShortenedLine) and its '\n' kept; nothing where there is no
// room. The parts, in order. Async-signal-safe.
std::array<std::string_view, 4> LineInRoom(std::string_view line, size_t room);

}  // namespace tochki
