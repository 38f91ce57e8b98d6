// The input dialogue on a real terminal: prompts, echo, wrap, scroll and the
// count limit, read back cell by cell.
#include <gtest/gtest.h>

#include "pty_process.h"
#include "screen_check.h"

namespace e2e {
namespace {

// Types an answer once the cursor stands right after the prompt on `row`.
void Answer(PtyProcess& p, int row, const std::string& prompt, const std::string& text) {
  ASSERT_TRUE(p.WaitForRow(row, prompt.substr(0, prompt.size() - 1))) << p.view().Dump();
  p.Type(text + "\r");
}

void ExpectNormalEnd(PtyProcess& p) {
  ASSERT_TRUE(p.WaitExit()) << p.view().Dump();
  EXPECT_TRUE(p.status().exited);
  EXPECT_EQ(p.status().code, 0);
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_TRUE(SameTermios(p.termios_before(), p.termios_now()));
}

TEST(E2eDialogue, WholeDialogueOnEightyColumns) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(1, kHeading));
  EXPECT_TRUE(ScreenIs(p.view(), {kHeading, kPromptX}, {23, 2}));
  EXPECT_TRUE(IsRaw(p.termios_now()));
  Answer(p, 2, kPromptX, "0");
  Answer(p, 3, kPromptY, "0");
  Answer(p, 4, kPromptR, "0.25");
  Answer(p, 5, kPromptA, "1");
  Answer(p, 6, kPromptN, "100");
  ExpectNormalEnd(p);
  EXPECT_TRUE(ScreenIs(p.view(),
                       {kHeading, kPromptX + "0", kPromptY + "0", kPromptR + "0.25", kPromptA + "1",
                        kPromptN + "100"},
                       {1, 7}));
}

// Answers typed before the program set raw mode (while the terminal still
// turned Enter into LF and echoed by itself) are kept and read in order; the
// first clear wipes the terminal's own echo.
TEST(E2eDialogue, AnswersTypedAheadBeforeStartAreKept) {
  PtyProcess p({.typed_ahead = "3 4\n-1.5\n2\n7e-1\n$3E8\n"});
  ExpectNormalEnd(p);
  EXPECT_TRUE(ScreenIs(p.view(),
                       {kHeading, kPromptX + "3 4", kPromptY + "-1.5", kPromptR + "2",
                        kPromptA + "7e-1", kPromptN + "$3E8"},
                       {1, 7}));
}

// Empty lines move the cursor down without a new prompt; at the bottom the
// screen scrolls, and the heading scrolls off.
TEST(E2eDialogue, EmptyLinesThenScrollingOnTwentyFourRows) {
  PtyProcess p({.cols = 80, .rows = 24});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type(std::string(21, '\r'));
  ASSERT_TRUE(p.WaitForCursor(1, 23)) << p.view().Dump();
  EXPECT_EQ(p.view().RowTrimmed(2), kPromptX.substr(0, kPromptX.size() - 1));
  p.Type("7\r8\r1\r2\r3\r");
  ExpectNormalEnd(p);
  std::vector<std::string> rows(18, "");
  rows.insert(rows.end(), {"7", kPromptY + "8", kPromptR + "1", kPromptA + "2", kPromptN + "3"});
  EXPECT_TRUE(ScreenIs(p.view(), rows, {1, 24}));
}

// A terminal of 60 columns gets the 40-column screen: the count prompt wraps
// onto a second row, and nothing is drawn beyond column 40.
TEST(E2eDialogue, FortyColumnScreenOnSixtyColumnTerminal) {
  PtyProcess p({.cols = 60, .rows = 25});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r2\r3\r4\r100\r");
  ExpectNormalEnd(p);
  EXPECT_TRUE(ScreenIs(p.view(),
                       {kHeading, kPromptX + "1", kPromptY + "2", kPromptR + "3", kPromptA + "4",
                        "Сколько точек обсчитывать (не более 1000", ") : 100"},
                       {1, 8}));
}

// A count whose low 16 bits exceed 1000 is refused: the prompt comes again
// on the next row and a new line is read. 66536 keeps 1000 and is taken.
TEST(E2eDialogue, CountBeyondThePointTableIsAskedAgain) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r2\r3\r4\r");
  Answer(p, 6, kPromptN, "1001");
  Answer(p, 7, kPromptN, "65535");
  Answer(p, 8, kPromptN, "-1");
  Answer(p, 9, kPromptN, "66536");
  ExpectNormalEnd(p);
  EXPECT_TRUE(ScreenIs(p.view(),
                       {kHeading, kPromptX + "1", kPromptY + "2", kPromptR + "3", kPromptA + "4",
                        kPromptN + "1001", kPromptN + "65535", kPromptN + "-1", kPromptN + "66536"},
                       {1, 10}));
}

// Editing keys as a terminal sends them: DEL erases, a lone Esc erases the
// line, Ctrl-F recalls the last line; cursor keys, Tab and Ctrl-Z do nothing.
TEST(E2eDialogue, EditingKeysFromTheTerminal) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("99");
  ASSERT_TRUE(p.WaitForCursor(25, 2));
  p.Type("\x1b");  // Esc alone: it counts once nothing follows for a while
  ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.view().Dump();
  p.Type(
      "12\x7f"
      "3\r");
  ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, 20)));
  p.Type("\x06\x1b[A\t\x1aZ\x08\x1bOP\r");
  ASSERT_TRUE(p.WaitForRow(4, kPromptR.substr(0, 20))) << p.view().Dump();
  EXPECT_TRUE(ScreenIs(p.view(), {kHeading, kPromptX + "13", kPromptY + "13", kPromptR}, {21, 4}));
}

}  // namespace
}  // namespace e2e
