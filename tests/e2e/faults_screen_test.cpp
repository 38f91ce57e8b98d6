// The terminal changes under the program: bursts of SIGWINCH while typing
// and while pages are drawn, and real resizes, smaller and larger, in the
// dialogue and in the listing. No key is lost, the run does not end early,
// and every repaint is right cell by cell; the emulated screen keeps the
// size it started with.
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
  EXPECT_TRUE(p.status().exited);
  EXPECT_EQ(p.status().code, 0);
  EXPECT_TRUE(ScreenIs(p.view(), run.end));
  EXPECT_TRUE(SameTermios(p.termios_before(), p.termios_now()));
}

// The first `n` cells of a row (one code point each).
std::string FirstCells(const std::string& row, int n) {
  size_t k = 0;
  for (int cells = 0; k < row.size() && cells < n; ++cells) {
    const auto b = static_cast<unsigned char>(row[k]);
    k += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  }
  return row.substr(0, k);
}

// The terminal (still 80 x 25 in the emulator) shows the model's screen
// clipped to cols x rows, and nothing outside that.
::testing::AssertionResult ShowsClipped(PtyProcess& p, const ScreenModel& m, int cols, int rows) {
  std::vector<std::string> want;
  for (const std::string& r : m.Rows()) {
    std::string s = FirstCells(r, cols);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    want.push_back(static_cast<int>(want.size()) < rows ? s : "");
  }
  auto same = [&](const TermView& v) {
    for (int r = 1; r <= v.rows(); ++r)
      if (v.RowTrimmed(r) != want[static_cast<size_t>(r - 1)]) return false;
    return true;
  };
  if (p.WaitFor(same)) return ::testing::AssertionSuccess();
  std::string diff;
  for (int r = 1; r <= p.view().rows(); ++r)
    if (p.view().RowTrimmed(r) != want[static_cast<size_t>(r - 1)])
      diff += "row " + std::to_string(r) + ": got \"" + p.view().RowTrimmed(r) + "\" want \"" +
              want[static_cast<size_t>(r - 1)] + "\"\n";
  return ::testing::AssertionFailure() << "clipped to " << cols << "x" << rows << ":\n" << diff;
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
  // Narrower and shorter: clipped, and typing goes on in the clipped view.
  p.Resize(60, 15);
  ASSERT_TRUE(ShowsClipped(p, m, 60, 15));
  p.Type("0.2");
  m.Put("0.2");
  ASSERT_TRUE(ShowsClipped(p, m, 60, 15));
  // A sliver of a terminal: still drawn, clipped, nothing breaks.
  p.Resize(10, 3);
  ASSERT_TRUE(ShowsClipped(p, m, 10, 3));
  p.Resize(60, 15);
  ASSERT_TRUE(ShowsClipped(p, m, 60, 15));
  p.Type("5\r1\r1000\r");
  ASSERT_TRUE(ShowsClipped(p, run.menu, 60, 15));
  // Back to the size it started with: the whole screen again.
  p.Resize(80, 25);
  ASSERT_TRUE(Shows(p, run.menu));
  p.Type("3\r");
  ASSERT_TRUE(Shows(p, run.pauses[0]));
  // Mid-listing, smaller: the page clipped (its prompt row out of sight),
  // then the next page drawn into the small terminal.
  p.Resize(70, 20);
  ASSERT_TRUE(ShowsClipped(p, run.pauses[0], 70, 20));
  p.Type("\r");
  ASSERT_TRUE(ShowsClipped(p, run.pauses[1], 70, 20));
  // Larger than the screen: the emulated screen keeps its 80 x 25, and
  // the Enter of each full page still scrolls it, up to the last one.
  p.Resize(100, 30);
  ASSERT_TRUE(Shows(p, run.pauses[1]));
  for (int page = 3; page <= WholeRun::kPages; ++page) {
    p.Type("\r");
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
  }
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.status().code, 0);
  EXPECT_TRUE(ScreenIs(p.view(), run.end));
  EXPECT_TRUE(SameTermios(p.termios_before(), p.termios_now()));
}

}  // namespace
}  // namespace tochki::test
