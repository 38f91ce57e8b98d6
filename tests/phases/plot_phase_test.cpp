// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture's two front ends: the batch text on standard output and the
// terminal's own screen, for every size down to the smallest terminal.
#include "phases/plot_phase.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "export/plot.h"
#include "export/plot_raster.h"
#include "export/text_cells.h"
#include "region/classify.h"
#include "run/verdict.h"
#include "support/run_inputs.h"
#include "support/screen_texts.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

TEST(PlotPhase, ColumnsFromTheEnvironment) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, 80}, {"", 80},  {"40", 40}, {"132", 132}, {"1", 1},    {"1000", 1000},
      {"1001", 80},  {"0", 80}, {"-5", 80}, {"12x", 80},  {" 50", 80}, {"99999999999999", 80},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(PlotColumns(text), want) << (text != nullptr ? text : "unset");
  }
}

// A terminal without colours gets a picture without colour: an unknown
// type, dumb, DEC's VT terminals, the monochrome entries.
TEST(PlotPhase, TermsWithoutColours) {
  const std::pair<const char*, bool> cases[] = {
      {nullptr, false},         {"", false},           {"dumb", false},         {"vt100", false},
      {"vt220", false},         {"xterm-mono", false}, {"linux-m", false},      {"xterm", true},
      {"xterm-256color", true}, {"screen", true},      {"tmux-256color", true}, {"linux", true},
  };
  for (const auto& [term, want] : cases) {
    EXPECT_EQ(TermHasColours(term), want) << (term != nullptr ? term : "unset");
  }
}

// The picture's colours: 256 where the entry has as many, the basic 8
// where it has 8 to 255, none where it has fewer; with no entry, the name
// decides between the basic 8 and none.
TEST(PlotPhase, ColoursFromTheTerminalsEntry) {
  const std::tuple<int, const char*, int> cases[] = {
      {256, "xterm-256color", 256},
      {16777216, "xterm-direct", 256},
      {88, "rxvt-88color", 8},
      {16, "rxvt", 8},
      {8, "linux", 8},
      {8, "xterm", 8},
      {2, "odd", 0},
      {0, "vt100", 0},
      {-1, "vt220", 0},
      {-1, "kitty", 8},
      {-1, nullptr, 0},
  };
  for (const auto& [entry, term, want] : cases) {
    EXPECT_EQ(PlotColours(entry, term), want) << entry << " " << (term != nullptr ? term : "unset");
  }
}

// The picture's row as the raster has it, after the left edge's line:
// braille, a verdict's pattern where the cell shows a verdict.
std::string RowOf(const PlotPicture& p, int row) {
  std::string want;
  for (int col = 0; col < p.grid.cols; ++col) {
    const PlotCell& c = p.At(col, row);
    const int shows = CellShows(c);
    const uint8_t dots = shows >= 0 ? kVerdictPatterns[static_cast<size_t>(shows)] : c.dots;
    if (dots == 0) {
      want += ' ';
    } else {
      want +=
          {'\xE2', static_cast<char>(0xA0 | (dots >> 6)), static_cast<char>(0x80 | (dots & 0x3F))};
    }
  }
  while (want.ends_with(' ')) want.pop_back();
  return want;
}

// What stdout shows: the title, the picture behind its left edge (as many
// rows as its width needs at the equal scale, at most 40), its bottom edge
// and their labels, then the whole caption; below the narrowest picture,
// the line that says so alone.
TEST(PlotPhase, TheBatchTextIsTheTitleThePictureAtMost40RowsTallThenTheWholeCaption) {
  RunState s = MakeState({0, 0, 0.25, 1}, 500);
  Classify(s, 7);
  for (const int columns : {80, 40, 30, 400, 29, 3, 1}) {
    const std::string text =
        BatchPlotText(RunRecord{s, 7, "1.0.0"}, PlotChoice{true, false, columns});
    ASSERT_TRUE(text.ends_with("\n"));
    const std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), "\n");
    for (const std::string& line : lines) EXPECT_LE(CellsOf(line), columns) << line;
    std::string all;
    for (const std::string& line : lines) all += line;
    std::erase(all, ' ');
    if (columns < 30) {
      EXPECT_EQ(all.find("площадь"), std::string::npos) << columns;
      EXPECT_NE(all.find("30столбцов"), std::string::npos) << columns << ": " << all;
      continue;
    }
    EXPECT_TRUE(all.starts_with("ПлощадьтреугольникабезкругаметодомМонте-Карло,точек:500")) << all;
    // The picture's rows: from the first with the edge's line to the
    // bottom edge.
    size_t first = 0;
    while (first < lines.size() && lines[first].find("│") == std::string::npos &&
           lines[first].find("┤") == std::string::npos)
      ++first;
    size_t edge = first;
    while (edge < lines.size() && lines[edge].find("└") == std::string::npos) ++edge;
    ASSERT_LT(edge, lines.size()) << columns;
    const int rows = static_cast<int>(edge - first);
    const size_t corner = lines[edge].find("└");
    const int margin = static_cast<int>(corner);
    const int cols = CellsOf(lines[edge]) - margin - 1;
    EXPECT_LE(rows, 40);
    EXPECT_GE(cols, columns - margin - 1 - (rows == 40 ? columns : 0)) << columns;
    const PlotPicture p = DrawPicture(s, CountVerdicts(s), FitGrid(s, cols, rows));
    ASSERT_EQ(p.grid.rows, rows) << columns;
    for (int row = 0; row < rows; ++row) {
      const std::string& line = lines[first + static_cast<size_t>(row)];
      const size_t at = std::min(line.find("│"), line.find("┤"));
      ASSERT_NE(at, std::string::npos) << line;
      EXPECT_EQ(CellsOf(line.substr(0, at)), margin) << line;
      EXPECT_EQ(line.substr(at + 3), RowOf(p, row)) << columns << " columns, row " << row;
    }
    // The caption, its blanks aside.
    std::string caption;
    for (size_t k = edge + 2; k < lines.size(); ++k) caption += lines[k];
    std::erase(caption, ' ');
    for (const std::string& part :
         {kMenu0, kMenu1, kMenu2, std::string("площадь по точкам (1 и 2):"),
          std::string(", 95 %:")}) {
      std::string bare = part;
      std::erase(bare, ' ');
      EXPECT_NE(caption.find(bare), std::string::npos) << columns << ": " << part;
    }
    // sqrt(3) / 4 - pi / 32, to five digits, ends it.
    EXPECT_TRUE(caption.ends_with("точно:0.33484")) << columns << ": " << caption;
  }
}

// The screen fits the terminal: its lines, the prompt, and the cursor on
// the line under it, so nothing scrolls; no line wider than the terminal.
TEST(PlotPhase, TheTerminalsScreenFitsEverySize) {
  RunState s = MakeState({0, 0, 0.25, 1}, 1000);
  Classify(s, 7);
  for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{40, 25}, std::pair{40, 8},
                                   std::pair{40, 2}, std::pair{40, 1}, std::pair{200, 60}}) {
    const std::string screen = PlotScreen(RunRecord{s, 7, "1.0.0"}, true, cols, rows);
    const std::vector<std::string> lines = Split(screen, "\r\n");
    const std::string name = std::to_string(cols) + "x" + std::to_string(rows);
    // Every line but the last (where the cursor stays) on a row of its own.
    EXPECT_LE(lines.size(), static_cast<size_t>(std::max(rows, 1))) << name;
    for (const std::string& line : lines) EXPECT_LE(CellsOf(line), cols) << name << ": " << line;
    EXPECT_EQ(lines[lines.size() - (rows >= 2 ? 2 : 1)], kPageEnd) << name;
    if (rows >= 2) {
      EXPECT_EQ(lines.back(), "") << name;
    }
  }
}

}  // namespace
}  // namespace tochki::test
