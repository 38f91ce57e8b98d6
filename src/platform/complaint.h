// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// How the program says what went wrong: one line on standard error, its
// name, then one whole sentence in the user's language.
//
//   tochki: cannot write 'p.csv': No space left on device
//
// The sentence is one translated text with its words filled in (FillIn,
// base/fill_in.h: "%1" to "%9", so the translator puts them where the
// language wants them), never pieces of translated text glued together.
// Every complaint goes through Complain: told now, or kept to be told at the
// end of the run, after the terminal is put back (NoteLateFault,
// platform/process_end.h), which makes a normal end exit with 1.
#pragma once

#include <string>
#include <string_view>

namespace tochki {

enum class Told {
  kNow,    // written at once
  kAtEnd,  // at the end of the run, which then exits with 1
};

// The line of a complaint, without its '\n'.
std::string ComplaintLine(std::string_view sentence);

// Writes the complaint `sentence` on standard error (a failure to write it
// there has nowhere else to go). kAtEnd is not for signal handlers.
void Complain(std::string_view sentence, Told when = Told::kNow);

}  // namespace tochki
