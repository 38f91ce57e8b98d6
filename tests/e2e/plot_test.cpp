// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --plot on the terminal: after the listing's last pause the screen is
// cleared and the picture drawn to fit the terminal, cell for cell the
// batch run's picture, each cell drawn as a verdict in its verdict's colour
// where the batch run shows its pattern, the lines in their grey (read back
// from libvterm), none at all under NO_COLOR or TERM=vt220; drawn again at a
// resize and after a stop; Enter, Ctrl-C and the signals end it as they end
// every screen.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "batch_process.h"
#include "pty_process.h"
#include "support/screen_texts.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

// 30 points, all listed: a page of 20 rows and a page of 10, each with its
// pause.
const std::string kTyped = "0\r0\r0.25\r1\r30\r3\r";
const std::string kBatchInput = "0\n0\n0.25\n1\n30\n3\n";
constexpr int kListed = 30;
// The SVG picture's colours as the nearest 256-colour entries.
constexpr std::array<int, 3> kPalette = {166, 35, 25};

// The lines of the batch run's picture `columns` wide: what follows the
// listing's header and rows.
std::vector<std::string> BatchPicture(int columns) {
  const BatchResult r = RunBatch({.args = {"--batch", "--seed", "7", "--plot"},
                                  .input = kBatchInput,
                                  .env = {"COLUMNS=" + std::to_string(columns)}});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  if (lines.size() <= 1 + kListed) return {};
  return {lines.begin() + 1 + kListed, lines.end()};
}

bool IsBraille(const std::string& ch) {
  return ch.size() == 3 && ch[0] == '\xE2' && (static_cast<unsigned char>(ch[1]) & 0xFC) == 0xA0 &&
         ch != "\xE2\xA0\x80";
}

// Answers, goes through both pages of the listing (no picture before the
// last pause is answered) and waits for the picture whose lines are `want`.
void RunToPicture(PtyProcess& p, const std::vector<std::string>& want) {
  p.Type(kTyped);
  ASSERT_TRUE(p.WaitForRow(24, kPageEnd)) << p.View().Dump();
  p.Type("\r");
  ASSERT_TRUE(p.WaitForRow(1 + 10 + 3, kPageEnd)) << p.View().Dump();
  p.Pause(100ms);
  EXPECT_EQ(p.View().RowTrimmed(1).rfind("Номер", 0), 0u) << "the picture before the last pause";
  p.Type("\r");
  const int prompt_row = static_cast<int>(want.size()) + 1;
  ASSERT_TRUE(p.WaitForRow(prompt_row, kPageEnd)) << p.View().Dump();
  EXPECT_TRUE(p.WaitForCursor(1, prompt_row + 1));
}

// Without colour, a cell drawn as a verdict shows the verdict's pattern:
// one dot, the middle four dots, all eight.
const std::array<std::string, 3> kPatterns = {"⠐", "⠶", "⣿"};
constexpr int kLineGrey = 244;

// The screen against the batch run's lines (a file, so no colour): where the
// screen shows a braille cell in a verdict's colour (`palette`), the batch
// run shows that verdict's pattern (in the picture, and as the legend's
// mark); every other cell the same character, a braille one in the lines'
// colour (`line_colour`; -1: the default colours), any other in the default
// colours.
void ExpectScreenIsPicture(const TermView& v, const std::vector<std::string>& want, bool colour,
                           const std::array<int, 3>& palette = kPalette,
                           int line_colour = kLineGrey) {
  std::array<int, 3> coloured{};
  int grey = 0;
  bool legend = false;
  for (int r = 1; r <= static_cast<int>(want.size()); ++r) {
    const std::string& line = want[static_cast<size_t>(r - 1)];
    legend = legend || line.find(kMenu0) != std::string::npos;
    const std::vector<std::string> chars = Chars(line);
    for (int c = 1; c <= v.Cols(); ++c) {
      const std::string b =
          c <= static_cast<int>(chars.size()) ? chars[static_cast<size_t>(c - 1)] : " ";
      const CellInfo t = v.Cell(c, r);
      const std::string shown = t.text.empty() ? " " : t.text;
      const std::string at = "row " + std::to_string(r) + " col " + std::to_string(c);
      int verdict = -1;
      for (size_t k = 0; k < 3; ++k) {
        if (colour && t.fg_index == palette[k] && !t.default_colours && shown != " ")
          verdict = static_cast<int>(k);
      }
      if (verdict >= 0) {
        EXPECT_TRUE(IsBraille(shown)) << at << ": " << shown;
        EXPECT_EQ(b, kPatterns[static_cast<size_t>(verdict)]) << at;
        ++coloured[static_cast<size_t>(verdict)];
        continue;
      }
      EXPECT_EQ(shown, b) << at;
      if (shown == " ") continue;  // a blank may take the colour around it: no glyph shows it
      if (colour && IsBraille(shown) && line_colour >= 0) {
        EXPECT_EQ(t.fg_index, line_colour) << at;
        ++grey;
      } else {
        EXPECT_TRUE(t.default_colours) << at;
      }
    }
  }
  EXPECT_TRUE(legend);
  if (colour) {
    EXPECT_GT(coloured[0] + coloured[1], kListed / 2);
    if (line_colour >= 0) {
      EXPECT_GT(grey, 50) << "the outline in the lines' grey";
    }
  }
}

TEST(E2ePlot, AfterTheListingThePictureInTheVerdictsColours) {
  const std::vector<std::string> want = BatchPicture(80);
  ASSERT_GT(want.size(), 20u);
  PtyProcess p({.cols = 80, .rows = 40, .args = {"--seed", "7", "--plot"}});
  RunToPicture(p, want);
  ExpectScreenIsPicture(p.View(), want, true);
  // Every colour sent is a verdict's, and the default is back at the end.
  const std::string& out = p.Output();
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (std::sregex_iterator m(out.begin(), out.end(), sgr), end; m != end; ++m) {
    EXPECT_TRUE(std::regex_match((*m)[1].str(), std::regex("38;5;(166|35|25|244)|39"))) << (*m)[1];
  }
  EXPECT_LT(out.rfind("\x1b[38;5;"), out.rfind("\x1b[39m"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(p.StdoutBytes(), "");
}

// The colours come from the terminal's terminfo entry and COLORTERM: a
// terminal of 8 colours (the Linux console) gets the three basic ones
// nearest the verdicts' colours, red, green and cyan (SGR 31, 32, 36), and
// the lines in its own colour; COLORTERM=truecolor is 256 colours whatever
// the entry says.
TEST(E2ePlot, AsManyColoursAsTheTerminalHas) {
  const std::vector<std::string> want = BatchPicture(80);
  ASSERT_GT(want.size(), 20u);
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    std::array<int, 3> palette;
    int line_colour;
    const char* sgr;  // every SGR sent
  };
  const Case cases[] = {
      {{{"TERM", "linux"}}, {1, 2, 6}, -1, "3[126]|39"},
      {{{"TERM", "vt100"}, {"COLORTERM", "truecolor"}},
       kPalette,
       kLineGrey,
       "38;5;(166|35|25|244)|39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env[0].second);
    PtyProcess p({.cols = 80, .rows = 40, .args = {"--seed", "7", "--plot"}, .env = c.env});
    RunToPicture(p, want);
    ExpectScreenIsPicture(p.View(), want, true, c.palette, c.line_colour);
    const std::string& out = p.Output();
    const std::regex sgr("\x1b\\[([0-9;]*)m");
    for (std::sregex_iterator m(out.begin(), out.end(), sgr), end; m != end; ++m) {
      EXPECT_TRUE(std::regex_match((*m)[1].str(), std::regex(c.sgr))) << (*m)[1];
    }
    p.Type("\r");
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 0);
  }
}

// NO_COLOR, or a terminal without colours: the batch run's picture, cell
// for cell, and no colour sent.
void NoColourUnder(const char* name, const char* value) {
  const std::vector<std::string> want = BatchPicture(80);
  PtyProcess p({.cols = 80, .rows = 40, .args = {"--seed", "7", "--plot"}, .env = {{name, value}}});
  RunToPicture(p, want);
  ExpectScreenIsPicture(p.View(), want, false);
  for (int r = 1; r <= p.View().Rows(); ++r) {
    for (int c = 1; c <= p.View().Cols(); ++c) {
      const CellInfo t = p.View().Cell(c, r);
      EXPECT_TRUE(t.default_colours && t.fg_index < 0 && t.plain) << "row " << r << " col " << c;
    }
  }
  EXPECT_FALSE(std::regex_search(p.Output(), std::regex("\x1b\\[[0-9;]*m")));
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
}

TEST(E2ePlot, NoColourAtAllUnderNoColorOrOnATerminalWithout) {
  for (const auto& env : {std::pair{"NO_COLOR", "1"}, std::pair{"TERM", "vt220"}}) {
    SCOPED_TRACE(std::string(env.first) + "=" + env.second);
    NoColourUnder(env.first, env.second);
  }
}

// A new size draws the picture again to fit it, down to the narrowest
// terminal the program takes; a stop and a continue from outside draw it
// again too.
TEST(E2ePlot, DrawnAgainAtANewSizeAndAfterAStop) {
  PtyProcess p({.cols = 80, .rows = 40, .args = {"--seed", "7", "--plot"}});
  RunToPicture(p, BatchPicture(80));
  const std::vector<std::string> at60 = BatchPicture(60);
  p.Resize(60, 36);
  ASSERT_TRUE(p.WaitForRow(static_cast<int>(at60.size()) + 1, kPageEnd)) << p.View().Dump();
  p.Pause(100ms);
  ExpectScreenIsPicture(p.View(), at60, true);

  for (const auto& [cols, rows] : {std::pair{40, 20}, std::pair{40, 3}}) {
    p.Resize(cols, rows);
    ASSERT_TRUE(p.WaitFor([rows = rows](const TermView& v) {
      const CursorPos at = v.Cursor();
      return at.col == 1 && at.row == rows && v.RowTrimmed(rows - 1) == kPageEnd;
    })) << p.View().Dump();
  }
  p.Resize(40, 20);
  ASSERT_TRUE(p.WaitForRow(19, kPageEnd)) << p.View().Dump();
  const std::string before = p.View().Dump();
  EXPECT_NE(before.find(kMenu0), std::string::npos) << before;
  EXPECT_NE(before.find("└"), std::string::npos) << "a picture, if a small one: " << before;

  const size_t cleared = p.Output().size();
  p.Signal(SIGSTOP);
  p.Pause(50ms);
  p.Signal(SIGCONT);
  ASSERT_TRUE(p.WaitFor([&](const TermView&) {
    return p.Output().find("\x1b[2J", cleared) != std::string::npos;
  })) << "not drawn again after the stop";
  p.Pause(100ms);
  EXPECT_EQ(p.View().Dump(), before);
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
}

// Ctrl-C on the picture: "^C" under it and 255; SIGTERM: 143; either way
// the terminal as it was and the colours back to the default.
TEST(E2ePlot, CtrlCAndSignalsEndItAsAnyScreen) {
  for (const bool by_signal : {false, true}) {
    const std::vector<std::string> want = BatchPicture(80);
    PtyProcess p({.cols = 80, .rows = 40, .args = {"--seed", "7", "--plot"}});
    RunToPicture(p, want);
    if (by_signal) {
      p.Signal(SIGTERM);
    } else {
      p.Type("x\x03");
    }
    ASSERT_TRUE(p.WaitExit());
    ASSERT_TRUE(p.Status().exited);
    EXPECT_EQ(p.Status().code, by_signal ? 143 : 255);
    if (!by_signal) {
      EXPECT_EQ(p.View().RowTrimmed(static_cast<int>(want.size()) + 2), "^C");
    }
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
    EXPECT_LT(p.Output().rfind("\x1b[38;5;"), p.Output().rfind("\x1b[39m"));
    ExpectScreenIsPicture(p.View(), want, true);
  }
}

}  // namespace
}  // namespace tochki::test
