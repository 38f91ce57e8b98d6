// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/terminfo_colours.h"

#include <unistd.h>

#include <string_view>

// Last: it defines a macro for each capability's name.
#include <term.h>

namespace tochki {

namespace {

constexpr int kDirectColours = 256;

bool SaysDirectColour(const char* colorterm) {
  if (colorterm == nullptr) return false;
  const std::string_view c(colorterm);
  return c == "truecolor" || c == "24bit";
}

// The "colors" number of `term`'s entry; -1 where there is none (or the
// entry has no such number). setupterm is given somewhere to put its error,
// so it neither prints nor exits; the entry it loads is freed at once,
// leaving the library as it was.
int EntryColours(const char* term) {
  if (term == nullptr || *term == '\0') return -1;
  int error = 0;
  TERMINAL* const before = cur_term;
  if (setupterm(term, STDOUT_FILENO, &error) != 0 || error != 1) return -1;
  TERMINAL* const loaded = cur_term;
  const int n = tigetnum("colors");
  (void)set_curterm(before);
  (void)del_curterm(loaded);
  return n >= 0 ? n : 0;
}

}  // namespace

int TerminfoColours(const char* term, const char* colorterm) {
  const int entry = EntryColours(term);
  if (SaysDirectColour(colorterm)) return entry > kDirectColours ? entry : kDirectColours;
  return entry;
}

}  // namespace tochki
