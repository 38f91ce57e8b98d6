// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// How many colours a terminal has, as its terminfo entry says (the "colors"
// capability, read through ncurses' tinfo library), and as COLORTERM says
// on top of it: "truecolor" or "24bit" there means at least 256.
#pragma once

namespace tochki {

// The colours of the terminal type `term` (nullptr: none given) by its
// terminfo entry, at least 256 where `colorterm` (COLORTERM's value,
// nullptr: unset) says so; -1 where there is no entry for `term` and
// COLORTERM says nothing. Never prints, never exits, whatever the entry.
int TerminfoColours(const char* term, const char* colorterm);

}  // namespace tochki
