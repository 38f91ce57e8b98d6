// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The ways a run ends early: an unreadable answer (run-time stop 106 with its
// report on standard output), Ctrl-C at the keyboard, signals from outside and
// a hang-up. Every one of them leaves the terminal's settings as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include "pty_process.h"
#include "screen_check.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

const std::vector<std::string> kPrompts = {kPromptX, kPromptY, kPromptR, kPromptA, kPromptN};

// Answers the first prompts with `good`, then gives `bad`; returns the
// location of the report.
std::string RunToBadAnswer(PtyProcess& p, const std::vector<std::string>& good,
                           const std::string& bad) {
  EXPECT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
  for (const std::string& g : good) p.Type(g + "\r");
  p.Type(bad + "\r");
  EXPECT_TRUE(p.WaitExit()) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 106);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  std::vector<std::string> rows{kHeading};
  for (size_t k = 0; k < good.size(); ++k) rows.push_back(kPrompts[k] + good[k]);
  rows.push_back(kPrompts[good.size()] + bad);
  EXPECT_TRUE(ScreenIs(p.View(), rows, {1, static_cast<int>(rows.size()) + 1}));
  const std::string out = p.StdoutBytes();
  EXPECT_TRUE(IsReport(out, 106));
  return ReportLocation(out, 106);
}

struct BadAnswer {
  const char* name;
  std::vector<std::string> good;
  std::string bad;
};
void PrintTo(const BadAnswer& c, std::ostream* os) {
  *os << c.name;
}

class E2eBadAnswer : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(E2eBadAnswer, StopsWithReport106) {
  PtyProcess p;
  RunToBadAnswer(p, GetParam().good, GetParam().bad);
}

INSTANTIATE_TEST_SUITE_P(
    EachPrompt, E2eBadAnswer,
    ::testing::Values(BadAnswer{"WordAtX", {}, "abc"}, BadAnswer{"CommaAtY", {"1"}, "5,5"},
                      BadAnswer{"HexPrefixAtRadius", {"1", "2"}, "0x10"},
                      BadAnswer{"TwoPointsAtSide", {"1", "2", "3"}, "1.2.3"},
                      BadAnswer{"ExponentFormAtCount", {"1", "2", "3", "4"}, "1e3"},
                      BadAnswer{"FractionAtCount", {"1", "2", "3", "4"}, "12.5"},
                      BadAnswer{"BeyondInt32AtCount", {"1", "2", "3", "4"}, "2147483648"}),
    [](const ::testing::TestParamInfo<BadAnswer>& c) { return std::string(c.param.name); });

// Each check reports a location of its own, and the same check always the
// same one.
TEST(E2eStop, ReportLocationBelongsToTheFailingStep) {
  auto location = [](const std::vector<std::string>& good, const std::string& bad) {
    PtyProcess p;
    return RunToBadAnswer(p, good, bad);
  };
  std::string at_x = location({}, "x"), at_y = location({"1"}, "y");
  std::string at_count = location({"1", "2", "3", "4"}, "z");
  EXPECT_NE(at_x, at_y);
  EXPECT_NE(at_y, at_count);
  EXPECT_NE(at_x, at_count);
  EXPECT_EQ(location({"1", "2", "3", "4"}, "+"), at_count);
}

// With standard output on the terminal the report starts where the cursor
// stood, below the bad answer.
TEST(E2eStop, ReportOnTheTerminalStartsAtTheCursor) {
  PtyProcess p({.stdout_to_file = false});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r-\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 106);
  EXPECT_TRUE(IsReport(p.View().RowTrimmed(4), 106, "")) << p.View().Dump();
  EXPECT_EQ(p.View().RowTrimmed(3), kPromptY + "-");
  EXPECT_EQ(p.View().Cursor(), (CursorPos{1, 5}));
}

// Redirected standard input and output change nothing in the dialogue; only
// the report lands in the output file.
TEST(E2eStop, RedirectedStdinAndStdoutLeaveTheDialogueOnTheTerminal) {
  PtyProcess p({.stdin_from_file = true, .stdout_to_file = true});
  RunToBadAnswer(p, {"1", "2"}, "?");
}

TEST(E2eStop, CtrlCWhileTyping) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("1\r12");
  ASSERT_TRUE(p.WaitForCursor(25, 3));
  p.Type("\x03");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX + "1", kPromptY + "12^C"}, {1, 4}));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// Keys typed after the Ctrl-C are discarded with the rest of the type-ahead.
TEST(E2eStop, CtrlCDiscardsTheTypeAhead) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type(
      "\x03"
      "5\r6\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX + "^C"}, {1, 3}));
}

struct SignalCase {
  const char* name;
  int sig;
  int code;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class E2eSignal : public ::testing::TestWithParam<SignalCase> {};

// A signal from outside ends the run at once with its code, no report, the
// screen as it was and the terminal's settings back.
TEST_P(E2eSignal, EndsTheRunAndPutsTheTerminalBack) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Type("4");
  ASSERT_TRUE(p.WaitForCursor(24, 2));
  ASSERT_TRUE(IsRaw(p.TermiosNow()));
  p.Signal(GetParam().sig);
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, GetParam().code);
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX + "4"}, {24, 2}));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

INSTANTIATE_TEST_SUITE_P(FromOutside, E2eSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, 255},
                                           SignalCase{"Terminate", SIGTERM, 143},
                                           SignalCase{"HangUp", SIGHUP, 129}),
                         [](const ::testing::TestParamInfo<SignalCase>& c) {
                           return std::string(c.param.name);
                         });

// Other signals that end a process still put the terminal back first, then
// take their usual course.
TEST(E2eStop, FatalSignalPutsTheTerminalBackThenKills) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.Signal(SIGUSR1);
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().signal, SIGUSR1);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// The terminal goes away (its master side closed): the run ends promptly.
TEST(E2eStop, ClosedTerminalEndsTheRun) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  p.CloseMaster();
  ASSERT_TRUE(p.WaitExit(5s));
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 129);
  EXPECT_EQ(p.StdoutBytes(), "");
}

}  // namespace
}  // namespace tochki::test
