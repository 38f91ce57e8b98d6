// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The input dialogue on a real terminal: prompts, echo, wrap, scroll and the
// count limit, read back cell by cell.
#include <gtest/gtest.h>

#include "pty_process.h"
#include "run_model.h"
#include "screen_check.h"

namespace tochki::test {
namespace {

// Types an answer once the cursor stands right after the prompt on `row`.
void Answer(PtyProcess& p, int row, const std::string& prompt, const std::string& text) {
  ASSERT_TRUE(p.WaitForRow(row, prompt.substr(0, prompt.size() - 1))) << p.View().Dump();
  p.Type(text + "\r");
}

// The last answer was typed without its Enter, and the screen checked. Enter
// ends the dialogue: the display menu replaces it and waits for the choice on
// row 7. A choice that matches no verdict then lists nothing: with a count of
// 1 or more the run ends with the header line alone, whatever the points.
void EnterThenMenuThenNoMatch(PtyProcess& p) {
  p.Type("\r");
  ScreenModel menu(p.View().Cols() < 80 ? 40 : 80, p.View().Rows());
  ShowMenu(menu);
  EXPECT_TRUE(WaitScreen(p, menu));
  p.Type("9\r");
  ExpectNormalEnd(p);
  EXPECT_TRUE(ScreenIs(p.View(), {kHeader}, {1, 2}));
}

TEST(E2eDialogue, WholeDialogueOnEightyColumns) {
  PtyProcess p;
  // The heading and the prompt are two pieces of output: wait for both.
  ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX}, {23, 2}));
  EXPECT_TRUE(IsRaw(p.TermiosNow()));
  Answer(p, 2, kPromptX, "0");
  Answer(p, 3, kPromptY, "0");
  Answer(p, 4, kPromptR, "0.25");
  Answer(p, 5, kPromptA, "1");
  ASSERT_TRUE(p.WaitForRow(6, kPromptN.substr(0, kPromptN.size() - 1))) << p.View().Dump();
  p.Type("100");
  ASSERT_TRUE(p.WaitForCursor(48, 6)) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(),
                       {kHeading, kPromptX + "0", kPromptY + "0", kPromptR + "0.25", kPromptA + "1",
                        kPromptN + "100"},
                       {48, 6}));
  EnterThenMenuThenNoMatch(p);
}

// Answers typed before the program set raw mode (while the terminal still
// turned Enter into LF and echoed by itself) are kept and read in order; the
// first clear wipes the terminal's own echo. The last answer, still without
// its Enter, is kept too.
TEST(E2eDialogue, AnswersTypedAheadBeforeStartAreKept) {
  PtyProcess p({.typed_ahead = "3 4\n-1.5\n2\n7e-1\n$3E8"});
  ASSERT_TRUE(p.WaitForCursor(49, 6)) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(),
                       {kHeading, kPromptX + "3 4", kPromptY + "-1.5", kPromptR + "2",
                        kPromptA + "7e-1", kPromptN + "$3E8"},
                       {49, 6}));
  EnterThenMenuThenNoMatch(p);
}

// Empty lines move the cursor down without a new prompt; at the bottom the
// screen scrolls, and the heading scrolls off.
TEST(E2eDialogue, EmptyLinesThenScrollingOnTwentyFourRows) {
  PtyProcess p({.cols = 80, .rows = 24});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type(std::string(21, '\r'));
  ASSERT_TRUE(p.WaitForCursor(1, 23)) << p.View().Dump();
  EXPECT_EQ(p.View().RowTrimmed(2), kPromptX.substr(0, kPromptX.size() - 1));
  p.Type("7\r8\r1\r2\r3");
  ASSERT_TRUE(p.WaitForCursor(46, 24)) << p.View().Dump();
  std::vector<std::string> rows(19, "");
  rows.insert(rows.end(), {"7", kPromptY + "8", kPromptR + "1", kPromptA + "2", kPromptN + "3"});
  EXPECT_TRUE(ScreenIs(p.View(), rows, {46, 24}));
  EnterThenMenuThenNoMatch(p);
}

// A terminal of 60 columns gets the 40-column screen: the count prompt wraps
// onto a second row, and nothing is drawn beyond column 40.
TEST(E2eDialogue, FortyColumnScreenOnSixtyColumnTerminal) {
  PtyProcess p({.cols = 60, .rows = 25});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r2\r3\r4\r100");
  ASSERT_TRUE(p.WaitForCursor(8, 7)) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(),
                       {kHeading, kPromptX + "1", kPromptY + "2", kPromptR + "3", kPromptA + "4",
                        "Сколько точек обсчитывать (не более 1000", ") : 100"},
                       {8, 7}));
  EnterThenMenuThenNoMatch(p);
}

// A count whose low 16 bits exceed 1000 is refused: the prompt comes again
// on the next row and a new line is read. 66536 keeps 1000 and is taken:
// the choice 3 then lists 1000 points, the last page ending with point 1000.
TEST(E2eDialogue, CountBeyondThePointTableIsAskedAgain) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r2\r3\r4\r");
  Answer(p, 6, kPromptN, "1001");
  Answer(p, 7, kPromptN, "65535");
  Answer(p, 8, kPromptN, "-1");
  ASSERT_TRUE(p.WaitForRow(9, kPromptN.substr(0, kPromptN.size() - 1))) << p.View().Dump();
  p.Type("66536");
  ASSERT_TRUE(p.WaitForCursor(50, 9)) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(),
                       {kHeading, kPromptX + "1", kPromptY + "2", kPromptR + "3", kPromptA + "4",
                        kPromptN + "1001", kPromptN + "65535", kPromptN + "-1", kPromptN + "66536"},
                       {50, 9}));
  p.Type("\r");
  ScreenModel menu(80, 25);
  ShowMenu(menu);
  ASSERT_TRUE(WaitScreen(p, menu));
  // 50 pages: the index column of the last one runs from 981 to 1000.
  p.Type("3\r" + std::string(50, '\r'));
  ExpectNormalEnd(p);
  for (int r = 1; r <= 20; ++r)
    EXPECT_EQ(p.View().RowTrimmed(r).substr(0, 5), Field(std::to_string(980 + r), 5)) << r;
  EXPECT_EQ(p.View().RowTrimmed(23), kPageEnd);
  EXPECT_EQ(p.View().Cursor(), (CursorPos{1, 25}));
}

// Editing keys as a terminal sends them: DEL erases, a lone Esc erases the
// line, Ctrl-F recalls the last line; cursor keys, Tab and Ctrl-Z do nothing.
TEST(E2eDialogue, EditingKeysFromTheTerminal) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("99");
  ASSERT_TRUE(p.WaitForCursor(25, 2));
  p.Type("\x1b");  // Esc alone: it counts once nothing follows for a while
  ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.View().Dump();
  p.Type(
      "12\x7f"
      "3\r");
  ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, 20)));
  p.Type("\x06\x1b[A\t\x1aZ\x08\x1bOP\r");
  ASSERT_TRUE(p.WaitForRow(4, kPromptR.substr(0, 20))) << p.View().Dump();
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX + "13", kPromptY + "13", kPromptR}, {21, 4}));
}

}  // namespace
}  // namespace tochki::test
