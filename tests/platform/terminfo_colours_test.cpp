// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The colours a terminal type has by the system's terminfo entries (those
// every Debian system has, ncurses-base), and COLORTERM on top of them.
#include "platform/terminfo_colours.h"

#include <gtest/gtest.h>

namespace tochki::test {
namespace {

TEST(TerminfoColours, FromTheEntryAndColorterm) {
  struct Case {
    const char* term;
    const char* colorterm;
    int want;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, 256},
      {"xterm", nullptr, 8},
      {"linux", nullptr, 8},
      {"vt100", nullptr, 0},
      {"dumb", nullptr, 0},
      {"no-such-terminal-type", nullptr, -1},
      {nullptr, nullptr, -1},
      {"", nullptr, -1},
      // COLORTERM's truecolor or 24bit: at least 256, whatever the entry.
      {"vt100", "truecolor", 256},
      {"xterm", "24bit", 256},
      {"no-such-terminal-type", "truecolor", 256},
      {"xterm", "yes", 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminfoColours(c.term, c.colorterm), c.want)
        << (c.term ? c.term : "unset") << " " << (c.colorterm ? c.colorterm : "unset");
  }
  // Asked again, the answers stay: the entries loaded leave nothing behind.
  EXPECT_EQ(TerminfoColours("xterm-256color", nullptr), 256);
  EXPECT_EQ(TerminfoColours("vt100", nullptr), 0);
}

}  // namespace
}  // namespace tochki::test
