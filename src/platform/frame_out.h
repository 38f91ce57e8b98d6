// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The frame under way to the terminal, written so that every way out can
// finish it: whatever ends the run, the terminal is left showing a screen
// the run showed, never half of one.
//
// The main flow publishes each frame it plans (PublishFrame) and sends it
// when the user can see it (WriteFrameUnderWay). The frame and the count of
// its bytes the terminal has taken are this file's own; a signal that ends
// the run finds them here and writes the rest: the bytes are written with
// every signal held, and signals are let in only while the writer waits for
// the terminal, so that count is always exact when a handler looks.
#pragma once

#include <string>

namespace tochki {

// `frame` is the frame under way from now on (nullptr: none). It must stay
// unchanged until another one is published. Main flow only.
void PublishFrame(const std::string* frame);

// Writes what is left of the frame under way, then there is none. Signals
// are held while bytes are written and, while it waits for the terminal to
// take more, are as the caller had them. Nothing is written while the run
// does not have the terminal (its raw mode not set). Waits at most `timeout_ms` in all
// (< 0: as long as the terminal needs). False if the terminal failed (a
// hang-up) or the time ran out. With `watch_keys` (the main flow only), the
// keyboard is watched while it waits (platform/key_watch.h): a Ctrl-C ends
// the run. Async-signal-safe without it.
bool WriteFrameUnderWay(int timeout_ms, bool watch_keys = false);

// The exit sequence's restore: in the program's own flow, the frame under
// way is written whole first, however long the terminal takes (a signal
// still ends the wait), then the terminal is put back (RestoreTerminal,
// which finishes the frame itself where a signal ends the run).
void FinishFrameAndRestore();

}  // namespace tochki
