// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture's two front ends: the batch text on standard output and the
// terminal's own screen, for every size down to the smallest terminal.
#include "phases/plot_phase.h"

#include <gtest/gtest.h>

#include <string>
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

// What stdout shows: the picture, as many rows as its width needs at the
// equal scale (the window of 1.8 x 1.340 about the sampling rectangle of
// 1.5 x 0.866 and the circle's lower half, 0.25 under it: ceil(columns x
// 0.3721) rows), at most 40, each row the
// raster's cells as braille, a verdict's pattern where it shows a verdict; then the whole
// caption, however narrow the width.
TEST(PlotPhase, TheBatchTextIsThePictureAtMost40RowsTallThenTheWholeCaption) {
  RunState s = MakeState({0, 0, 0.25, 1}, 500);
  Classify(s, 7);
  for (const auto& [columns, rows] : {std::pair{80, 30}, std::pair{40, 15}, std::pair{400, 40},
                                      std::pair{3, 2}, std::pair{1, 1}}) {
    const std::string text =
        BatchPlotText(RunRecord{s, 7, "1.0.0"}, PlotChoice{true, false, columns});
    ASSERT_TRUE(text.ends_with("\n"));
    const std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), "\n");
    for (const std::string& line : lines) EXPECT_LE(CellsOf(line), columns) << line;
    ASSERT_GT(lines.size(), static_cast<size_t>(rows)) << columns;
    const PlotPicture p = DrawPicture(s, CountVerdicts(s), FitGrid(s, columns, 40));
    ASSERT_EQ(p.grid.rows, rows) << columns;
    for (int row = 0; row < rows; ++row) {
      std::string want;
      for (int col = 0; col < p.grid.cols; ++col) {
        const PlotCell& c = p.At(col, row);
        const int shows = CellShows(c);
        const uint8_t dots = shows >= 0 ? kVerdictPatterns[static_cast<size_t>(shows)] : c.dots;
        if (dots == 0) {
          want += ' ';
        } else {
          want += {'\xE2', static_cast<char>(0xA0 | (dots >> 6)),
                   static_cast<char>(0x80 | (dots & 0x3F))};
        }
      }
      while (want.ends_with(' ')) want.pop_back();
      EXPECT_EQ(lines[static_cast<size_t>(row)], want) << columns << " columns, row " << row;
    }
    // The caption, its blanks aside (a narrow width cuts its words too).
    std::string caption;
    for (size_t k = static_cast<size_t>(rows); k < lines.size(); ++k) caption += lines[k];
    std::erase(caption, ' ');
    EXPECT_TRUE(caption.starts_with("x:−")) << columns << ": " << caption;
    for (const char* part : {"0-точкиневошедшиевобласть", "1-точкилежащиевзаданнойобласти",
                             "2-точкилежащиенаграницеобласти", "площадьпоточкам(1и2):", ",95%:"}) {
      EXPECT_NE(caption.find(part), std::string::npos) << columns << ": " << part;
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
