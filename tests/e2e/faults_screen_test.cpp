// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The terminal changes under the program: bursts of SIGWINCH while typing
// and while pages are drawn, and real resizes, smaller and larger, in the
// dialogue and in the listing. No key is lost, the run does not end early,
// and every repaint is right cell by cell; the emulated screen keeps the
// size it started with, and a smaller terminal shows the part of it that
// holds the cursor.
#include <gtest/gtest.h>
#include <signal.h>

#include "faults_support.h"

namespace tochki::test {
namespace {

void Burst(PtyProcess& p, int count) {
  for (int k = 0; k < count; ++k) p.Signal(SIGWINCH);
}

TEST(FaultWinch, BurstsWhileTypingAndWhileListing) {
  const WholeRun& run = TheRun();
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  // The dialogue a byte at a time, a burst after each; the screen checked
  // just before the last Enter.
  const std::string dialogue = WholeRun::Dialogue();
  for (char b : dialogue.substr(0, dialogue.size() - 1)) {
    p.Type(std::string(1, b));
    Burst(p, 3);
  }
  ScreenModel typed(80, 25);
  typed.WriteLine(kHeading);
  const std::string prompts[] = {kPromptX, kPromptY, kPromptR, kPromptA};
  for (size_t k = 0; k < 4; ++k) {
    typed.Put(prompts[k]);
    typed.TypeLine(run.answers[k]);
  }
  typed.Put(kPromptN);
  typed.Put("1000");
  ASSERT_TRUE(Shows(p, typed));
  p.Type("\r");
  Burst(p, 5);
  ASSERT_TRUE(Shows(p, run.menu));
  p.Type("3");
  Burst(p, 5);
  p.Type("\r");
  // At each pause, and right after the Enter that draws the next page.
  for (int page = 1; page <= WholeRun::kPages; ++page) {
    Burst(p, 10);
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
    Burst(p, 5);
    p.Type("\r");
    Burst(p, 10);
  }
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), run.end));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// The cells `from`..`from + n - 1` of a row (one code point each).
std::string Cells(const std::string& row, int from, int n) {
  auto skip = [&](size_t k, int cells) {
    for (; k < row.size() && cells > 0; --cells) {
      const auto b = static_cast<unsigned char>(row[k]);
      k += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    }
    return k;
  };
  const size_t start = skip(0, from - 1);
  return row.substr(start, skip(start, n) - start);
}

// The terminal, resized to cols x rows, shows the part of the model's screen
// that fits: the lowest rows and the rightmost columns that keep the cursor
// in view (rows and columns from 1 while the cursor is within the first
// ones), with the cursor on the model's.
::testing::AssertionResult ShowsView(PtyProcess& p, const ScreenModel& m, int cols, int rows) {
  const CursorPos at = CursorOf(m);
  const int left = std::max(1, at.col - cols + 1), top = std::max(1, at.row - rows + 1);
  const std::vector<std::string> all = m.Rows();
  std::vector<std::string> want(static_cast<size_t>(rows));
  for (int r = 1; r <= rows && top + r - 1 <= static_cast<int>(all.size()); ++r)
    want[static_cast<size_t>(r - 1)] = Cells(all[static_cast<size_t>(top + r - 2)], left, cols);
  const CursorPos cursor{at.col - left + 1, at.row - top + 1};
  if (p.WaitFor([&](const TermView& v) { return static_cast<bool>(ScreenIs(v, want, cursor)); }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the view of a " << cols << "x" << rows << " terminal from column " << left << ", row "
         << top << ":\n"
         << ScreenIs(p.View(), want, cursor).message();
}

TEST(FaultResize, MidDialogueAndMidListing) {
  const WholeRun& run = TheRun();
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  // A first answer that reaches past column 60 (and still reads as 0).
  const std::string zero = "0." + std::string(50, '0');
  p.Type(zero + "\r0\r");
  ScreenModel m(80, 25);
  m.WriteLine(kHeading);
  m.Put(kPromptX);
  m.TypeLine(zero);
  m.Put(kPromptY);
  m.TypeLine("0");
  m.Put(kPromptR);
  ASSERT_TRUE(Shows(p, m));
  // Narrower and shorter: the top-left part, where the cursor is, and
  // typing goes on in it.
  p.Resize(60, 15);
  ASSERT_TRUE(ShowsView(p, m, 60, 15));
  p.Type("0.2");
  m.Put("0.2");
  ASSERT_TRUE(ShowsView(p, m, 60, 15));
  // A sliver of a terminal: the rows and columns up to the cursor's.
  p.Resize(10, 3);
  ASSERT_TRUE(ShowsView(p, m, 10, 3));
  p.Type("5");
  m.Put("5");
  ASSERT_TRUE(ShowsView(p, m, 10, 3));
  p.Resize(60, 15);
  ASSERT_TRUE(ShowsView(p, m, 60, 15));
  p.Type("\r1\r1000\r");
  ASSERT_TRUE(ShowsView(p, run.menu, 60, 15));
  // Back to the size it started with: the whole screen again.
  p.Resize(80, 25);
  ASSERT_TRUE(Shows(p, run.menu));
  p.Type("3\r");
  ASSERT_TRUE(Shows(p, run.pauses[0]));
  // Mid-listing, smaller: the bottom of the page, with its prompt and the
  // cursor below it; the next page drawn into the small terminal the same
  // way; the whole page again at full size.
  p.Resize(50, 15);
  ASSERT_TRUE(ShowsView(p, run.pauses[0], 50, 15));
  p.Type("\r");
  ASSERT_TRUE(ShowsView(p, run.pauses[1], 50, 15));
  p.Resize(80, 25);
  ASSERT_TRUE(Shows(p, run.pauses[1]));
  p.Resize(70, 20);
  p.Type("\r");
  ASSERT_TRUE(ShowsView(p, run.pauses[2], 70, 20));
  // Larger than the screen: the emulated screen keeps its 80 x 25, and
  // the Enter of each full page still scrolls it, up to the last one.
  p.Resize(100, 30);
  ASSERT_TRUE(Shows(p, run.pauses[2]));
  for (int page = 4; page <= WholeRun::kPages; ++page) {
    p.Type("\r");
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
  }
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), run.end));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

}  // namespace
}  // namespace tochki::test
