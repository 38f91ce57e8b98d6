// SPDX-License-Identifier: MIT
// The program's messages outside the run (the command line, the refusals at
// start-up) in the user's language, through gettext: text domain "tochki",
// translations in po/<language>.po, built to tochki.mo files.
//
// A text for the user goes through Tr() (or TrN(), with a number in it)
// where it is used; a text kept in a
// table is marked with TrLater() there and goes through Tr() where it is
// shown. xgettext collects both marks (po/CMakeLists.txt, target pot). The
// run's own screens never go through here: they are Russian whatever the
// locale.
#pragma once

#include <libintl.h>

#include <string>
#include <string_view>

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

// `text` with its "%s" replaced by `arg`: for a translated text with one
// string in it (not printf, so a '%' in `arg` is only text).
inline std::string WithArg(std::string_view text, std::string_view arg) {
  std::string s(text);
  if (size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, arg);
  return s;
}

constexpr const char* TrLater(const char* text) {
  return text;
}

}  // namespace tochki
