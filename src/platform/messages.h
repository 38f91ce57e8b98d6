// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's messages outside the run (the command line, the refusals at
// start-up) in the user's language, through gettext: text domain "tochki",
// translations in po/<language>.po, built to tochki.mo files.
//
// A text for the user goes through Tr() (or TrN(), with a number in it)
// where it is used; a text kept in a
// table is marked with TrLater() there and goes through Tr() where it is
// shown. xgettext collects both marks (po/CMakeLists.txt, target pot). A
// translated sentence with words in it takes them through FillIn
// (base/fill_in.h), a name or an argument shown in it through Shown
// (base/shown.h). The run's own screens never go through here: they are
// Russian whatever the locale.
#pragma once

#include <libintl.h>

#include "base/tr_later.h"

namespace tochki {

// format_arg: a translated printf format is checked against the arguments
// as the original would be.
__attribute__((format_arg(1))) inline const char* Tr(const char* text) {
  return gettext(text);
}

// The form of a text with a number `n` in it that the language gives n:
// `one` or `many` in English, three forms in Russian.
__attribute__((format_arg(1), format_arg(2))) inline const char* TrN(const char* one,
                                                                     const char* many,
                                                                     unsigned long n) {
  return ngettext(one, many, n);
}

}  // namespace tochki
