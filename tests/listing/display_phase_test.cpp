// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The display phase's screens: the menu, the filter, the pages and pauses,
// and what the screen holds when the phase ends.
#include <gtest/gtest.h>

#include <iterator>

#include "listing/display_fixture.h"

namespace tochki::test {
namespace {

const std::vector<std::string> kMenu(std::begin(kMenuLines), std::end(kMenuLines));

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
      page.insert(page.end(), {"", "", kPageEnd});
      ExpectRows(l.AtPause(p), page);
      ExpectCursor(l.AtPause(p), 1, 25);
      if (::testing::Test::HasFailure()) return;
    }
    // The last reply's Enter on row 25 scrolled the page up by one row.
    std::vector<std::string> last;
    for (int k = 981; k <= 1000; ++k) last.push_back(l.RowOf(k));
    last.insert(last.end(), {"", "", kPageEnd, ""});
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
    if (c.verdict == 2) rows.insert(rows.end(), {"", "", kPageEnd, ""});  // point 9 is listed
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

// Lines of an expected screen: the rows of points first..last, or a text.
struct Lines {
  Lines(int k) : first(k), last(k) {}
  Lines(std::string t) : text(std::move(t)) {}
  Lines(const char* t) : text(t) {}
  Lines(int from, int to) : first(from), last(to) {}
  int first = 0, last = -1;
  std::string text;
};
Lines Points(int first, int last) {
  return {first, last};
}

struct Shown {
  std::vector<Lines> lines;
  int row;  // the cursor's row, in column 1
};

// The points and the keys of a run of the phase.
struct PhaseRun {
  int cols;
  uint16_t max;
  int verdict;                // of the points in `listed`; the others have another
  std::vector<Lines> listed;  // the points with that verdict
  const char* choice;
  int replies;  // reply lines typed
  const char* reply;
};

// The end of a page: a full page, a page ending with point max, and the
// last listed row before max, which closes nothing.
struct PageEnd {
  const char* what;
  PhaseRun setup;
  int pauses;        // made, each taking one reply
  Shown last_pause;  // the screen at the last pause (when there is one)
  Shown end;         // the screen the phase ends on
  int clears;        // ClrScr calls: the menu's, then one per page opened
  int keys_left;     // typed keys the phase did not take
};

TEST(DisplayPhase, PageEnds) {
  const PageEnd cases[] = {
      // Points 1..10 each open a page again, point 11 opens the one listed;
      // the reply on row 25 scrolls the page up by a row.
      {"twenty rows ending at point max pause once",
       {80, 30, 1, {Points(11, 30)}, "1\r", 5, "\r"},
       1,
       {{kHeader, Points(11, 30), "", "", kPageEnd}, 25},
       {{Points(11, 30), "", "", kPageEnd, ""}, 25},
       1 + 11,
       4},
      {"twenty-one rows ending at point max: two pauses",
       {80, 21, 2, {Points(1, 21)}, "2\r", 5, "\r"},
       2,
       {{kHeader, 21, "", "", kPageEnd}, 6},
       {{kHeader, 21, "", "", kPageEnd, ""}, 7},
       1 + 2,
       3},
      // Page 1, then points 21..25 each clear the screen again.
      {"twenty rows before max and nothing after",
       {80, 25, 1, {Points(1, 20)}, "1\r", 5, "\r"},
       1,
       {{kHeader, Points(1, 20), "", "", kPageEnd}, 25},
       {{kHeader}, 2},
       1 + 1 + 5,
       4},
      {"last row before max ends without pause",
       {80, 10, 1, {1, 4, 7}, "1\r", 5, "\r"},
       0,
       {},
       {{kHeader, 1, 4, 7}, 5},
       1 + 1,
       5},
      {"one point listed and any reply",
       {80, 1, 1, {1}, "1 and the rest of the line\r", 1, "whatever is typed\r"},
       1,
       {{kHeader, 1, "", "", kPageEnd}, 6},
       {{kHeader, 1, "", "", kPageEnd, "whatever is typed"}, 7},
       1 + 1,
       0},
      {"a page on a forty-column screen",
       {40, 3, 0, {Points(1, 3)}, "0\r", 1, "\r"},
       1,
       {{kHeader, Points(1, 3), "", "", kPageEnd}, 8},
       {{kHeader, Points(1, 3), "", "", kPageEnd, ""}, 9},
       1 + 1,
       0},
  };
  for (const PageEnd& c : cases) {
    SCOPED_TRACE(c.what);
    const PhaseRun& in = c.setup;
    Listing l(in.cols, 25);
    auto listed = [&](int k) {
      for (const Lines& span : in.listed)
        if (k >= span.first && k <= span.last) return true;
      return false;
    };
    l.Fill(in.max, [&](int k) { return listed(k) ? in.verdict : in.verdict == 0 ? 1 : 0; });
    auto rows = [&](const std::vector<Lines>& lines) {
      std::vector<std::string> out;
      for (const Lines& span : lines) {
        if (span.first == 0) out.push_back(span.text);
        for (int k = span.first; k >= 1 && k <= span.last; ++k) out.push_back(l.RowOf(k));
      }
      return out;
    };
    ASSERT_EQ(l.Run(in.choice, in.replies, in.reply), c.pauses);
    if (c.pauses > 0) {
      ExpectRows(l.AtPause(c.pauses - 1), rows(c.last_pause.lines));
      ExpectCursor(l.AtPause(c.pauses - 1), 1, c.last_pause.row);
    }
    ExpectRows(Take(l.screen), rows(c.end.lines));
    ExpectCursor(Take(l.screen), 1, c.end.row);
    EXPECT_EQ(l.io.clears, c.clears);
    EXPECT_EQ(l.io.KeysLeft(), c.keys_left);
  }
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
  lines.insert(lines.end(), {"", "", kPageEnd});
  const std::vector<std::string> shown(lines.begin() + 20, lines.end());
  ExpectRows(l.AtPause(0), shown);
  ExpectCursor(l.AtPause(0), 1, 25);
}

}  // namespace
}  // namespace tochki::test
