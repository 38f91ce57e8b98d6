// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The console operations over a scripted keyboard: writes through the
// output buffer, reads across blank lines, the token limits, the discard of
// the rest of a line, the sticky InOutRes, and the two stops (Ctrl-Break,
// CheckConsole).
#include "console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/report_line.h"
#include "support/scripted_io.h"

namespace tochki::test {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedIo io;
  Screen screen{80, 25};
  Console con{screen, io};

  // Each Show prints row 1 and the cursor to stderr, for the death tests.
  void EchoShowsToStderr() {
    io.on_show = [this](Screen& s) {
      std::fprintf(stderr, "[%s] at %d,%d left %d\n", Row(s, 1).c_str(), s.Cursor().col,
                   s.Cursor().row, io.KeysLeft());
    };
  }
};

TEST_F(ConsoleTest, PromptShowsBeforeTheReadAndTheFirstWordIsTheAnswer) {
  con.WriteStr("X : ");
  EXPECT_EQ(io.shows, 1);
  EXPECT_EQ(Row(screen, 1), "X :");
  EXPECT_EQ(screen.Cursor(), (ScreenPos{5, 1}));
  io.Type("3 4\r");
  EXPECT_EQ(con.ReadReal(), Real::FromInt(3));
  EXPECT_EQ(con.InOutRes(), 0);
  EXPECT_EQ(Row(screen, 1), "X : 3 4");
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 2}));
  EXPECT_EQ(io.shows, 1 + 4);  // one piece of output per key
  // The 4 went with its line: the next read waits for a new one.
  EXPECT_THROW(con.ReadReal(), ScriptEnded);
  EXPECT_EQ(Row(screen, 2), "");
}

TEST_F(ConsoleTest, BlankLinesDoNotEndARead) {
  con.WriteStr("R : ");
  io.Type("\r   \r\t \r-12.5e-1\r");
  EXPECT_EQ(con.ReadReal(), Real::FromDouble(-1.25));
  EXPECT_EQ(Row(screen, 1), "R :");  // the prompt is not written again
  EXPECT_EQ(Row(screen, 2), "");
  EXPECT_EQ(Row(screen, 3), "");  // Tab ignored, the blank echoed
  EXPECT_EQ(Row(screen, 4), "-12.5e-1");
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 5}));
}

TEST_F(ConsoleTest, TheRestOfALongWordGoesWithItsLine) {
  // ReadReal converts 64 bytes: 63 zeros and a 1; "999 5" is discarded.
  io.Type(std::string(63, '0') + "1999 5\r7\r");
  EXPECT_EQ(con.ReadReal(), Real::FromInt(1));
  EXPECT_EQ(con.ReadReal(), Real::FromInt(7));
  // ReadCount converts 32 bytes: 31 zeros and the 4 of "42".
  io.Type(std::string(31, '0') + "420 1\r8\r");
  EXPECT_EQ(con.ReadCount(), 4);
  EXPECT_EQ(con.ReadCount(), 8);
  EXPECT_EQ(io.KeysLeft(), 0);
}

TEST_F(ConsoleTest, CountAnswers) {
  io.Type("$3E8\r  -2147483648\r");
  EXPECT_EQ(con.ReadCount(), 1000);
  EXPECT_EQ(con.ReadCount(), INT32_MIN);
  io.Type("1e3\r");
  EXPECT_EQ(con.ReadCount(), 0);
  EXPECT_EQ(con.InOutRes(), 106);
}

TEST_F(ConsoleTest, AFailedReadLeavesItsLineAndStopsEveryLaterOperation) {
  io.Type("5,5 7\r9\r");
  EXPECT_EQ(con.ReadReal(), Real());
  EXPECT_EQ(con.InOutRes(), 106);
  EXPECT_EQ(con.Line().pos, 3);  // no discard: the read stopped after the token
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 2}));
  int shows = io.shows;
  EXPECT_EQ(con.ReadReal(), Real());
  EXPECT_EQ(con.ReadCount(), 0);
  con.WaitEnter();
  con.WriteLine("nothing");
  EXPECT_EQ(io.KeysLeft(), 2);  // "9\r" untouched
  EXPECT_EQ(io.shows, shows);
  EXPECT_EQ(Row(screen, 2), "");
  EXPECT_EQ(con.InOutRes(), 106);
}

// The hook of a refused read gets the word as typed and the reason the
// number syntax gave; a word cut short by the token's limit is too long
// when the whole of it is a number, else it keeps the token's reason.
TEST_F(ConsoleTest, ARefusalTellsTheWordAndWhy) {
  struct Case {
    std::string typed;
    bool whole_number;
    std::string word;
    NumberFault fault;
  };
  const std::string cut_in_exponent = std::string(62, '0') + "1e5";  // the token ends "1e"
  const std::string cut_mantissa = std::string(64, '5') + "x";       // 64 digits, then no number
  const Case cases[] = {
      {"5,5 7", false, "5,5", NumberFault::kNotANumber},
      {"  \t1e3 junk", true, "1e3", NumberFault::kNotAWholeNumber},
      {".", true, ".", NumberFault::kNotAWholeNumber},
      {"1e64", false, "1e64", NumberFault::kExponentOutOfRange},
      {"2e38", false, "2e38", NumberFault::kOutOfRange},
      {"3000000000", true, "3000000000", NumberFault::kOutOfRange},
      {cut_in_exponent + " 7", false, cut_in_exponent, NumberFault::kTooLong},
      {cut_mantissa, false, cut_mantissa, NumberFault::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedIo keys;
    Screen s{80, 25};
    Console console{s, keys};
    std::vector<std::string> told;
    console.OnRefused([&](const Console::Refusal& r) {
      EXPECT_EQ(r.fault, c.fault);
      EXPECT_EQ(r.whole_number, c.whole_number);
      told.emplace_back(r.word);
    });
    keys.Type(c.typed + "\r");
    if (c.whole_number) {
      console.ReadCount();
    } else {
      console.ReadReal();
    }
    EXPECT_EQ(console.InOutRes(), 106);
    EXPECT_EQ(told, std::vector<std::string>{c.word});
  }
}

TEST_F(ConsoleTest, WaitEnterDiscardsTheNextWholeLine) {
  io.Type("3\rany words 1\r");
  EXPECT_EQ(con.ReadReal(), Real::FromInt(3));
  con.WaitEnter();
  EXPECT_EQ(io.KeysLeft(), 0);
  EXPECT_EQ(Row(screen, 2), "any words 1");
  io.Type("\r");  // an empty line is a line too
  con.WaitEnter();
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 4}));
  EXPECT_THROW(con.WaitEnter(), ScriptEnded);
}

TEST_F(ConsoleTest, WritesGoOutInPiecesOf128Bytes) {
  std::string text(300, 'w');
  con.WriteStr(text);
  EXPECT_EQ(io.shows, 3);  // 128 + 128 + 44
  EXPECT_EQ(screen.Cursor(), (ScreenPos{61, 4}));
  con.WriteLine();
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 5}));
  // A line that fills its row leaves an empty row below it.
  con.WriteLine(std::string(80, 'f'));
  EXPECT_EQ(Row(screen, 5), std::string(80, 'f'));
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 7}));
}

TEST_F(ConsoleTest, AKeyInTheLastCellOfTheBottomRowScrollsAtOnce) {
  Screen small(10, 2);
  Console c(small, io);
  c.WriteLine("a");
  c.WriteStr("123456789");
  io.Type("x");
  EXPECT_THROW(c.ReadReal(), ScriptEnded);  // waits for the next key...
  EXPECT_EQ(io.scrolls, 1);                 // ...with the scroll already shown
  EXPECT_EQ(Row(small, 1), "123456789x");
  EXPECT_EQ(Row(small, 2), "");
  EXPECT_EQ(small.Cursor(), (ScreenPos{1, 2}));
}

TEST_F(ConsoleTest, ClrScrShowsAndDoesNotPoll) {
  con.WriteStr("old");
  io.BreakNow();
  con.ClrScr();
  EXPECT_EQ(Row(screen, 1), "");
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 1}));
  EXPECT_EQ(io.clears, 1);
  EXPECT_TRUE(io.PollBreakKey());  // still pending
}

TEST_F(ConsoleTest, CtrlBreakWhileTypingEchoesAndEndsWith255) {
  EchoShowsToStderr();
  io.Type("12");
  io.AddBreak();
  io.Type("34\r");
  EXPECT_EXIT(con.ReadReal(), ::testing::ExitedWithCode(255), "\\[12\\^C\\] at 1,2 left 0\n$");
}

TEST_F(ConsoleTest, CtrlBreakDuringOutputActsAfterThePiece) {
  EchoShowsToStderr();
  io.Type("5\r");
  io.BreakNow();
  EXPECT_EXIT(con.WriteStr("abc"), ::testing::ExitedWithCode(255),
              "\\[abc\\] at 4,1 left 2\n\\[abc\\^C\\] at 1,2 left 0\n$");
}

TEST_F(ConsoleTest, CheckConsoleStopsWithTheReport) {
  con.CheckConsole();  // nothing while InOutRes is 0
  io.Type("abc\r");
  con.ReadReal();
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        con.CheckConsole();
      },
      ::testing::ExitedWithCode(106), "^" + ReportPattern(106) + "$");
}

}  // namespace
}  // namespace tochki::test
