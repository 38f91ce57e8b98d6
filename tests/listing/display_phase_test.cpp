// The display phase's screens: the menu, the filter, the pages and pauses,
// and what the screen holds when the phase ends.
#include <gtest/gtest.h>

#include "listing/display_fixture.h"

namespace tochki {
namespace {

using testing::ExpectCursor;
using testing::ExpectRows;
using testing::kAnnouncement;
using testing::kHeader;
using testing::kMenu0;
using testing::kMenu1;
using testing::kMenu2;
using testing::kMenu3;
using testing::kMenuQuestion;
using testing::kPrompt;
using testing::Listing;
using testing::Take;

const std::vector<std::string> kMenu = {kAnnouncement, kMenuQuestion, kMenu0,
                                        kMenu1,        kMenu2,        kMenu3};

TEST(DisplayPhase, CountZeroShowsTheMenuAndReadsTheChoiceOnly) {
  Listing l;
  EXPECT_EQ(l.Run("2\r"), 0);
  std::vector<std::string> rows = kMenu;
  rows.push_back("2");  // the typed choice on row 7
  ExpectRows(Take(l.screen), rows);
  ExpectCursor(Take(l.screen), 1, 8);
  // The choice was waited for with the menu on the screen and the cursor on row 7.
  ASSERT_FALSE(l.io.waits.empty());
  ExpectRows(l.io.waits[0], kMenu);
  ExpectCursor(l.io.waits[0], 1, 7);
  EXPECT_EQ(Compare(l.s.Z, Real::FromInt(2)), 0);
  EXPECT_EQ(l.io.KeysLeft(), 0);
}

// Every point listed, 1000 of them: 50 full pages, each with its pause.
TEST(DisplayPhase, ChoiceThreeListsEveryPageWithItsPause) {
  for (const char* choice : {"3.0\r", "+3\r", "3e0\r", "3\r"}) {
    SCOPED_TRACE(choice);
    Listing l;
    l.Fill(1000, [](int k) { return k % 3; });
    ASSERT_EQ(l.Run(choice, 60), 50);
    for (int p = 0; p < 50; ++p) {
      std::vector<std::string> page = {kHeader};
      for (int k = 20 * p + 1; k <= 20 * p + 20; ++k) page.push_back(l.RowOf(k));
      page.insert(page.end(), {"", "", kPrompt});
      ExpectRows(l.AtPause(p), page);
      ExpectCursor(l.AtPause(p), 1, 25);
      if (::testing::Test::HasFailure()) return;
    }
    // The last reply's Enter on row 25 scrolled the page up by one row.
    std::vector<std::string> last;
    for (int k = 981; k <= 1000; ++k) last.push_back(l.RowOf(k));
    last.insert(last.end(), {"", "", kPrompt, ""});
    ExpectRows(Take(l.screen), last);
    ExpectCursor(Take(l.screen), 1, 25);
    EXPECT_EQ(l.s.j, 0);
  }
}

TEST(DisplayPhase, ChoiceSelectsTheVerdictInIndexOrder) {
  // Verdicts 0,1,2,0,1,2,...: choice 1 lists 2, 5, 8 (not consecutive).
  struct Case {
    const char* choice;
    int verdict;
  };
  for (Case c : {Case{"1\r", 1}, Case{"0\r", 0}, Case{"0.0\r", 0}, Case{"-0\r", 0},
                 Case{"1e-40\r", 0}, Case{"2\r", 2}, Case{"2.00000000000001\r", 2}}) {
    SCOPED_TRACE(c.choice);
    Listing l;
    l.Fill(9, [](int k) { return (k - 1) % 3; });
    // Point 9 has verdict 2: only its listing closes with a pause.
    ASSERT_EQ(l.Run(c.choice, 1), c.verdict == 2 ? 1 : 0);
    std::vector<std::string> rows = {kHeader};
    for (int k = 1; k <= 9; ++k)
      if ((k - 1) % 3 == c.verdict) rows.push_back(l.RowOf(k));
    if (c.verdict == 2) rows.insert(rows.end(), {"", "", kPrompt, ""});  // point 9 is listed
    ExpectRows(Take(l.screen), rows);
  }
}

// A choice that matches no verdict: a cleared screen and the header line for
// every point, no row, no pause.
TEST(DisplayPhase, UnmatchedChoiceEndsOnTheHeaderLine) {
  for (const char* choice : {"1.5\r", "4\r", "-1\r", "2.5\r", "0.0001\r", "3.00000000001\r"}) {
    SCOPED_TRACE(choice);
    Listing l;
    l.Fill(30, [](int k) { return k % 3; });
    const int clears_after_menu = 1;
    EXPECT_EQ(l.Run(choice), 0);
    ExpectRows(Take(l.screen), {kHeader});
    ExpectCursor(Take(l.screen), 1, 2);
    EXPECT_EQ(l.io.clears, clears_after_menu + 30);
  }
}

TEST(DisplayPhase, TwentyRowsEndingAtPointMaxPauseOnce) {
  Listing l;
  l.Fill(30, [](int k) { return k > 10 ? 1 : 0; });  // points 11..30
  EXPECT_EQ(l.Run("1\r", 5), 1);
  std::vector<std::string> page;
  for (int k = 11; k <= 30; ++k) page.push_back(l.RowOf(k));
  page.insert(page.end(), {"", "", kPrompt, ""});
  ExpectRows(Take(l.screen), page);  // scrolled by the reply on row 25
}

TEST(DisplayPhase, TwentyOneRowsEndingAtPointMax) {
  Listing l;
  l.Fill(21, [](int) { return 2; });
  EXPECT_EQ(l.Run("2\r", 5), 2);
  ExpectRows(Take(l.screen), {kHeader, l.RowOf(21), "", "", kPrompt, ""});
  ExpectCursor(Take(l.screen), 1, 7);
}

TEST(DisplayPhase, TwentyRowsBeforeMaxAndNothingAfter) {
  Listing l;
  l.Fill(25, [](int k) { return k <= 20 ? 1 : 0; });
  EXPECT_EQ(l.Run("1\r", 5), 1);
  ExpectRows(Take(l.screen), {kHeader});
  ExpectCursor(Take(l.screen), 1, 2);
  // Menu, page 1, then points 21..25 each clear the screen again.
  EXPECT_EQ(l.io.clears, 1 + 1 + 5);
}

TEST(DisplayPhase, LastRowBeforeMaxEndsWithoutPause) {
  Listing l;
  l.Fill(10, [](int k) { return k == 1 || k == 4 || k == 7 ? 1 : 0; });
  EXPECT_EQ(l.Run("1\r", 5), 0);
  ExpectRows(Take(l.screen), {kHeader, l.RowOf(1), l.RowOf(4), l.RowOf(7)});
  ExpectCursor(Take(l.screen), 1, 5);
  EXPECT_EQ(l.io.KeysLeft(), 5);  // no reply taken
}

TEST(DisplayPhase, OnePointListedAndAnyReply) {
  Listing l;
  l.Fill(1, [](int) { return 1; });
  EXPECT_EQ(l.Run("1 and the rest of the line\r", 1, "whatever is typed\r"), 1);
  ExpectRows(l.AtPause(0), {kHeader, l.RowOf(1), "", "", kPrompt});
  ExpectCursor(l.AtPause(0), 1, 6);
  ExpectRows(Take(l.screen), {kHeader, l.RowOf(1), "", "", kPrompt, "whatever is typed"});
  EXPECT_EQ(l.io.KeysLeft(), 0);
}

TEST(DisplayPhase, PageOnAFortyColumnScreen) {
  Listing l(40, 25);
  l.Fill(3, [](int) { return 0; });
  EXPECT_EQ(l.Run("0\r", 1), 1);
  ExpectRows(Take(l.screen), {kHeader, l.RowOf(1), l.RowOf(2), l.RowOf(3), "", "", kPrompt, ""});
}

// Rows of 100 characters on an 80-column screen take two rows each, so the
// page of 20 runs past the bottom and scrolls.
TEST(DisplayPhase, WideRowsWrapAndScroll) {
  const std::string largest = "17014118346" + std::string(28, '0') + ".0000";  // 44 characters
  Listing l;
  l.Fill(
      20, [](int) { return Real::Largest().ToDouble(); },
      [](int) { return -Real::Largest().ToDouble(); }, [](int) { return 1; });
  ASSERT_EQ(l.Run("1\r", 1), 1);
  auto row_of = [&](int k) {
    char index[8];
    std::snprintf(index, sizeof index, "%5d", k);
    return std::string(index) + largest + "-" + largest + "     1";
  };
  ASSERT_EQ(row_of(1).size(), 100u);
  // 44 lines written (header, 20 rows of two lines, two empty, prompt), the
  // cursor on line 45: the screen shows lines 21 to 45.
  std::vector<std::string> lines = {kHeader};
  for (int k = 1; k <= 20; ++k) {
    lines.push_back(row_of(k).substr(0, 80));
    lines.push_back(row_of(k).substr(80));
  }
  lines.insert(lines.end(), {"", "", kPrompt});
  const std::vector<std::string> shown(lines.begin() + 20, lines.end());
  ExpectRows(l.AtPause(0), shown);
  ExpectCursor(l.AtPause(0), 1, 25);
}

}  // namespace
}  // namespace tochki
