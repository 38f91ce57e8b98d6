// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The keyboard watched while the program waits to write. Output that waits
// (a terminal that takes nothing, a FIFO whose reader does not read, a full
// pipe) must not make the program deaf: a Ctrl-C typed meanwhile ends the
// run at once, as the keys table promises, rather than once the output
// moves again.
//
// The terminal sets the watch once it has taken the keyboard (raw mode,
// where Ctrl-C is a byte the program reads, not the terminal's SIGINT);
// without it (a batch run, before the terminal is taken) a wait watches
// nothing but the descriptor it waits on.
#pragma once

#include <signal.h>
#include <time.h>

namespace tochki {

struct KeyWatch {
  // Room for more keys; while there is none the keyboard is left alone.
  bool (*has_room)() = nullptr;
  // Reads the keys the terminal holds; a Ctrl-C among them ends the run
  // (255, the terminal put back) and never returns.
  void (*take_keys)() = nullptr;
};

// The watch from now on (a default one: none). Main flow only.
void SetKeyWatch(KeyWatch watch);
// A watch is set and the run has the terminal (its raw mode set).
bool KeysWatched();

enum class WaitEnd {
  kWritable,  // `fd` takes bytes
  kAgain,     // a signal or the keys cut the wait short: look, then wait again
  kTimedOut,  // `limit` has passed
  kFailed,    // `fd` is closed or failed (a hang-up)
};

// Waits until `fd` takes bytes, at most `limit` (nullptr: for as long as it
// takes), with the signal mask `mask` while it waits (nullptr: as it is),
// the keyboard watched meanwhile where `watch_keys` says so and there is a
// watch. Not for signal handlers when `watch_keys` is set.
WaitEnd WaitWritable(int fd, const timespec* limit, const sigset_t* mask, bool watch_keys);

}  // namespace tochki
