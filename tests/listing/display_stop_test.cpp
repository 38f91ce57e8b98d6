// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The phase's ways out other than its end: an unreadable choice stops the
// run with 106, and a Ctrl-Break pending from the classification acts at the
// announcement. Each runs in a child process; the exit sequence's restore
// hook writes the screen to standard output just before the report.
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/stop.h"
#include "listing/display_fixture.h"
#include "support/child_process.h"
#include "support/process_end.h"
#include "support/report_line.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

const Screen* shown_screen = nullptr;

// Rows 1..10 of the screen, trimmed, in UTF-8, one per line, then a marker.
void DumpScreen() {
  std::string out;
  for (int r = 1; r <= 10; ++r) out += ToUtf8(Row(*shown_screen, r)) + "\n";
  out += "--\n";
  ssize_t n = write(STDOUT_FILENO, out.data(), out.size());
  (void)n;
}

TEST(DisplayStop, UnreadableChoiceStopsWith106) {
  for (const char* choice : {"abc\r", "5,5\r", "1.2.3\r"}) {
    const ChildResult r = RunInChild([&] {
      Listing l;
      l.Fill(5, [](int) { return 1; });
      shown_screen = &l.screen;
      SetRestoreHook(DumpScreen);
      l.io.Type(choice);
      l.io.Type("\r");
      ChooseAndList(l.s, l.con);
      ExitProgram(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 106) << choice;
    const std::vector<std::string> lines = Split(r.out, "\n");
    ASSERT_GE(lines.size(), 12u);
    // The menu and the typed line stay; nothing is listed.
    EXPECT_EQ(lines[0], kAnnouncement);
    EXPECT_EQ(lines[5], kMenu3);
    EXPECT_EQ(lines[6], std::string(choice).substr(0, std::string(choice).size() - 1));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[10], "--");
    EXPECT_TRUE(IsReport(lines[11], 106, "\r"));  // the line split at its LF
  }
}

TEST(DisplayStop, BreakPendingActsAtTheAnnouncement) {
  const ChildResult r = RunInChild([] {
    Listing l;
    shown_screen = &l.screen;
    SetRestoreHook(DumpScreen);
    l.io.BreakNow();
    l.io.Type("1\r");
    ChooseAndList(l.s, l.con);
    ExitProgram(0);
  });
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 255);
  const std::vector<std::string> lines = Split(r.out, "\n");
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[0], kAnnouncement);
  EXPECT_EQ(lines[1], "^C");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[10], "--");
  EXPECT_EQ(lines[11], "");  // no report after a break
}

}  // namespace
}  // namespace tochki::test
