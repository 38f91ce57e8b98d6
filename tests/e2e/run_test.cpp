// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Whole runs of the real program under a frozen clock: the dialogue, the
// display menu, the pages of the listing with their pauses, and what the
// screen holds when the run ends, compared cell by cell with screens worked
// out in the test (run_model.h) from the same clock's seed.
#include <gtest/gtest.h>

#include "pty_process.h"
#include "run_model.h"
#include "screen_check.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

struct RunCase {
  Inputs in;
  std::string count;
  std::string choice;
  std::string reply = "";  // typed at every pause
  int cols = 80;
  int rows = 25;
  std::vector<std::pair<std::string, std::string>> env{};
};

PtyProcess StartFrozen(const RunCase& c) {
  return PtyProcess({.cols = c.cols, .rows = c.rows, .env = c.env, .faketime = kFrozenClock});
}

void TypeAnswers(PtyProcess& p, const RunCase& c) {
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
  p.Type(c.in.Xc + "\r" + c.in.Yc + "\r" + c.in.Rc + "\r" + c.in.a + "\r" + c.count + "\r");
}

// What a listing run ended with.
struct Outcome {
  int pauses = -1;                // -1: a pause's screen was not as expected
  std::vector<std::string> rows;  // the final screen, rows trimmed
  CursorPos cursor;
};

// Runs the case to its end: the menu, the choice, every pause the model
// expects (each screen compared before the reply is typed) and the final
// screen.
Outcome RunListing(const RunCase& c, const RefRun& model, const std::vector<int>& listed, int max) {
  Outcome out;
  PtyProcess p = StartFrozen(c);
  TypeAnswers(p, c);
  ScreenModel m(c.cols < 80 ? 40 : 80, c.rows);
  ShowMenu(m);
  EXPECT_TRUE(WaitScreen(p, m));
  p.Type(c.choice + "\r");
  m.TypeLine(c.choice);
  const ListingScreens want = ExpectedListing(m, model, listed, max, c.reply);
  for (size_t k = 0; k < want.pauses.size(); ++k) {
    ::testing::AssertionResult shown = WaitScreen(p, want.pauses[k]);
    EXPECT_TRUE(shown) << "pause " << k + 1;
    if (!shown) return out;
    p.Type(c.reply + "\r");
  }
  ExpectNormalEnd(p, 30s);
  EXPECT_TRUE(ScreenIs(p.View(), want.end)) << "final screen";
  out.pauses = static_cast<int>(want.pauses.size());
  for (int r = 1; r <= p.View().Rows(); ++r) out.rows.push_back(p.View().RowTrimmed(r));
  while (!out.rows.empty() && out.rows.back().empty()) out.rows.pop_back();
  out.cursor = p.View().Cursor();
  return out;
}

// The index of the n-th point (1-based) with verdict `flag` among the first
// 1000 that the frozen clock's seed gives.
int NthWith(const RefRun& model, int flag, int n) {
  for (size_t k = 0; k < model.points.size(); ++k)
    if (model.points[k].Flag == flag && --n == 0) return static_cast<int>(k) + 1;
  return 0;
}

const Inputs kRoad{"0", "0", "0.25", "1"};

// The road of one run: 0, 0, 0.25, 1 and 100, then the choice 1. The points
// with verdict 1 (about a quarter) are listed in index order, 20 a page;
// the first page is full and ends with a pause, and the run ends after the
// last listed row, with a pause only if that row is point 100's. (The
// frozen seed gives 29 points with verdict 1, the last of them point 99: a
// full page with its pause, then 9 rows and no pause.)
TEST(E2eRun, RoadOfOneRun) {
  const RunCase c{kRoad, "100", "1"};
  const RefRun model = ModelRun(c.in, 100);
  ASSERT_EQ(model.points.size(), 100u);
  const std::vector<int> listed = Matching(model, 100, 1);
  ASSERT_GT(listed.size(), 20u) << "the frozen seed is meant to give more than one page";
  const Outcome o = RunListing(c, model, listed, 100);
  EXPECT_EQ(o.pauses, listed.back() == 100 ? 2 : 1);
}

// The user's locale changes nothing in the run: the same Russian screens,
// numbers with a point, whatever LANG and LC_ALL say.
TEST(E2eRun, LocaleChangesNothingInTheRun) {
  RunCase c{kRoad, "30", "3"};
  c.env = {{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}};
  const RefRun model = ModelRun(c.in, 30);
  EXPECT_EQ(RunListing(c, model, Matching(model, 30, 3), 30).pauses, 2);
}

// A count of 0 (also 65536, whose low 16 bits are 0): the menu is shown and
// the choice read, nothing is listed, and the screen keeps the menu and the
// typed choice, the cursor on row 8.
TEST(E2eRun, CountZeroShowsTheMenuAndEnds) {
  for (const char* count : {"0", "65536"}) {
    SCOPED_TRACE(count);
    const RunCase c{kRoad, count, "3"};
    const Outcome o = RunListing(c, ModelRun(c.in, 0), {}, 0);
    EXPECT_EQ(o.pauses, 0);
    EXPECT_EQ(o.cursor, (CursorPos{1, 8}));
  }
}

// The choice 3, typed as 3.0 and as +3, lists all 1000 points: 50 full
// pages, each with its pause; the last reply scrolls the last page up by one
// row on the 25-row screen.
TEST(E2eRun, ChoiceThreeListsEveryPageOfAThousandPoints) {
  const RefRun model = ModelRun(kRoad, 1000);
  ASSERT_EQ(model.points.size(), 1000u);
  for (const char* choice : {"3.0", "+3"}) {
    SCOPED_TRACE(choice);
    const RunCase c{kRoad, "1000", choice, "any text"};
    EXPECT_EQ(RunListing(c, model, Matching(model, 1000, 3), 1000).pauses, 50);
  }
}

// The pages around point max, with the choice 1 and max placed by the
// frozen seed's verdicts: the index of the 20th (or 21st) point with
// verdict 1 among the points of 0, 0, 0.25, 1, which do not depend on the
// count (the draws of point k are the (2k-1)-th and 2k-th). The model is
// searched here, in the test; the frozen seed puts the 20th at point 70 and
// the 21st at point 73.
TEST(E2eRun, PagesAroundPointMax) {
  const RefRun model = ModelRun(kRoad, 1000);
  const int twentieth = NthWith(model, 1, 20);
  const int twenty_first = NthWith(model, 1, 21);
  ASSERT_GT(twentieth, 0);
  // The seed must leave a gap after the 20th, so that a max before the 21st
  // still has passes after it.
  ASSERT_GT(twenty_first, twentieth + 1);

  struct Case {
    const char* name;
    int max;
    int rows;
    int pauses;
    std::vector<std::string> end;  // the final screen's rows (checked on top of the model)
    CursorPos cursor;
  };
  const std::vector<int> first20(Matching(model, twentieth, 1));
  auto row_of = [&](int k) { return RowText(k, model.points[static_cast<size_t>(k - 1)]); };
  // A full page on 25 rows: the reply on row 25, whose Enter scrolls the
  // header off.
  std::vector<std::string> scrolled;
  for (int k : first20) scrolled.push_back(row_of(k));
  scrolled.insert(scrolled.end(), {"", "", kPageEnd});  // and the empty reply
  // On 24 rows the prompt's own line end already scrolled once.
  std::vector<std::string> scrolled_twice(scrolled.begin() + 1, scrolled.end());
  const Case cases[] = {
      {"20 rows, the 20th that of point max: one pause", twentieth, 25, 1, scrolled, {1, 25}},
      {"the same page on 24 rows", twentieth, 24, 1, scrolled_twice, {1, 24}},
      {"21 rows, the last that of point max: a full page, then one row and its pause",
       twenty_first,
       25,
       2,
       {kHeader, row_of(twenty_first), "", "", kPageEnd},
       {1, 7}},
      {"20 rows, the 20th before max, nothing after: ends on the header line",
       twenty_first - 1,
       25,
       1,
       {kHeader},
       {1, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const RunCase c{kRoad, std::to_string(k.max), "1", "", 80, k.rows};
    const Outcome o = RunListing(c, model, Matching(model, k.max, 1), k.max);
    EXPECT_EQ(o.pauses, k.pauses);
    EXPECT_EQ(o.rows, k.end);
    EXPECT_EQ(o.cursor, k.cursor);
  }
}

// With a side of 0 every point is the centre itself, on the base and both
// side lines, and with a radius of 0 on the circle too: every verdict is 2,
// and the choice 2 lists them all, the last page closing at point max.
TEST(E2eRun, SideZeroPutsEveryPointOnTheBoundary) {
  const RunCase c{{"3", "-4", "0", "0"}, "25", "2"};
  const RefRun model = ModelRun(c.in, 25);
  const std::vector<int> listed = Matching(model, 25, 2);
  ASSERT_EQ(listed.size(), 25u);
  const Outcome o = RunListing(c, model, listed, 25);
  EXPECT_EQ(o.pauses, 2);
  EXPECT_EQ(o.rows.at(1), "   21    3.0000   -4.0000     2");
}

// A choice that matches no verdict: every pass clears the screen and writes
// the header line, no row and no pause, and the run ends on the header line.
// 3.00000000001 reads as a Real other than 3; the frozen seed puts none of
// the 30 points exactly on the boundary, so 2 matches nothing either.
TEST(E2eRun, ChoiceThatMatchesNothingEndsOnTheHeaderLine) {
  const RefRun model = ModelRun(kRoad, 30);
  ASSERT_TRUE(Matching(model, 30, 2).empty());
  for (const char* choice : {"1.5", "-1", "3.00000000001", "2"}) {
    SCOPED_TRACE(choice);
    const Outcome o = RunListing({kRoad, "30", choice}, model, {}, 30);
    EXPECT_EQ(o.pauses, 0);
    EXPECT_EQ(o.rows, std::vector<std::string>{kHeader});
    EXPECT_EQ(o.cursor, (CursorPos{1, 2}));
  }
}

// Rows as wide as the screen or wider. With a = -1e35 the rectangle lies
// below the base line, so every point fails the base test (verdict 0)
// before any square is taken, and nothing overflows; X and Y have 35 or 36
// integer digits, a row wraps onto a second one, and the page of 20 rows
// runs past the bottom of the screen and scrolls. With a = -1 about the
// centre (1e30, -1e26) every point rounds to the centre itself (verdict 2)
// and every row is exactly 80 characters: the cursor wraps at once past
// column 80, so the line end leaves an empty row after each.
TEST(E2eRun, RowsAsWideAsTheScreenOrWider) {
  struct Case {
    RunCase run;
    int max;
    int flag;
    size_t min_width, max_width;  // of every row
  };
  const Case cases[] = {
      {{{"0", "0", "0", "-1e35"}, "20", "0"}, 20, 0, 81, 101},
      {{{"1e30", "-1e26", "0", "-1"}, "3", "2"}, 3, 2, 80, 80},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.run.in.a);
    const RefRun model = ModelRun(k.run.in, k.max);
    ASSERT_EQ(model.points.size(), static_cast<size_t>(k.max));
    const std::vector<int> listed = Matching(model, k.max, k.flag);
    ASSERT_EQ(listed.size(), static_cast<size_t>(k.max));
    for (int i : listed) {
      const size_t width = RowText(i, model.points[static_cast<size_t>(i - 1)]).size();
      ASSERT_GE(width, k.min_width);
      ASSERT_LE(width, k.max_width);
    }
    EXPECT_EQ(RunListing(k.run, model, listed, k.max).pauses, 1);
  }
}

// a = 1e20: the circle test squares distances beyond the Real range, so the
// run stops with 205 at the first point that passes the triangle tests far
// enough out. The report goes to standard output, the dialogue stays on the
// screen (the classification writes nothing) and no menu or row comes.
TEST(E2eRun, OverflowStopsWith205BeforeTheMenu) {
  const Inputs in{"0", "0", "0.25", "1e20"};
  const RefRun model = ModelRun(in, 100);
  ASSERT_GT(model.overflow_at, 0) << "the model must overflow within the 100 points";
  PtyProcess p = StartFrozen({in, "100", ""});
  TypeAnswers(p, {in, "100", ""});
  ASSERT_TRUE(p.WaitExit()) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 205);
  EXPECT_TRUE(IsReport(p.StdoutBytes(), 205));
  EXPECT_TRUE(ScreenIs(p.View(), DialogueScreen(80, 25, {"0", "0", "0.25", "1e20", "100"})));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// A choice that does not read as a number stops the run with 106: the menu
// and the typed line stay on the screen, the report goes to standard output,
// nothing is listed.
TEST(E2eRun, UnreadableChoiceStopsWith106) {
  PtyProcess p = StartFrozen({kRoad, "10", ""});
  TypeAnswers(p, {kRoad, "10", ""});
  ScreenModel m(80, 25);
  ShowMenu(m);
  ASSERT_TRUE(WaitScreen(p, m));
  p.Type("3,0\r");
  m.TypeLine("3,0");
  ASSERT_TRUE(p.WaitExit()) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 106);
  EXPECT_TRUE(IsReport(p.StdoutBytes(), 106));
  EXPECT_TRUE(ScreenIs(p.View(), m));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

}  // namespace
}  // namespace tochki::test
