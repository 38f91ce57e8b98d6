// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/terminfo_colours.h"

#include <dlfcn.h>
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

// ncurses' tinfo library, opened the first time an entry is read, never
// closed: a run that asks for no colours (one without --plot) maps none of
// it. Linked in, it would be loaded at every start, its pages and the
// lookups of its symbols about 300 KiB of a terminal run's resident memory.
// The functions are declared by term.h; a library that cannot be opened,
// or lacks one of them, reads no entry.
struct Tinfo {
  decltype(&setupterm) setup = nullptr;
  decltype(&tigetnum) number = nullptr;
  decltype(&set_curterm) set_current = nullptr;
  decltype(&del_curterm) del = nullptr;
  TERMINAL** current = nullptr;  // its cur_term
};

template <typename T>
T Symbol(void* library, const char* name) {
  return reinterpret_cast<T>(dlsym(library, name));
}

const Tinfo* OpenTinfo() {
  static const Tinfo kTinfo = [] {
    Tinfo t;
    void* const library = dlopen(TOCHKI_TINFO_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return t;
    t.setup = Symbol<decltype(t.setup)>(library, "setupterm");
    t.number = Symbol<decltype(t.number)>(library, "tigetnum");
    t.set_current = Symbol<decltype(t.set_current)>(library, "set_curterm");
    t.del = Symbol<decltype(t.del)>(library, "del_curterm");
    t.current = Symbol<TERMINAL**>(library, "cur_term");
    return t;
  }();
  const bool whole =
      kTinfo.setup && kTinfo.number && kTinfo.set_current && kTinfo.del && kTinfo.current;
  return whole ? &kTinfo : nullptr;
}

// The "colors" number of `term`'s entry; -1 where there is none (or the
// entry has no such number). setupterm is given somewhere to put its error,
// so it neither prints nor exits; the entry it loads is freed at once,
// leaving the library as it was.
int EntryColours(const char* term) {
  if (term == nullptr || *term == '\0') return -1;
  const Tinfo* const tinfo = OpenTinfo();
  if (tinfo == nullptr) return -1;
  int error = 0;
  TERMINAL* const before = *tinfo->current;
  if (tinfo->setup(term, STDOUT_FILENO, &error) != 0 || error != 1) return -1;
  TERMINAL* const loaded = *tinfo->current;
  const int n = tinfo->number("colors");
  (void)tinfo->set_current(before);
  (void)tinfo->del(loaded);
  return n >= 0 ? n : 0;
}

}  // namespace

int TerminfoColours(const char* term, const char* colorterm) {
  const int entry = EntryColours(term);
  if (SaysDirectColour(colorterm)) return entry > kDirectColours ? entry : kDirectColours;
  return entry;
}

}  // namespace tochki
