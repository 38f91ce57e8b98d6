// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture's two front ends: the batch text on standard output and the
// terminal's own screen, for every size down to the smallest terminal.
#include "driver/plot_phase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/plot.h"
#include "region/classify.h"
#include "support/run_inputs.h"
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

TEST(PlotPhase, TheBatchTextIsThePicturesLinesAtMost40RowsTall) {
  RunState s = MakeState({0, 0, 0.25, 1}, 500);
  Classify(s, 7);
  for (int columns : {80, 40, 400}) {
    const std::string text =
        BatchPlotText(RunRecord{s, 7, "1.0.0"}, PlotChoice{true, false, columns});
    ASSERT_TRUE(text.ends_with("\n"));
    const std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), "\n");
    const RunRecord run{s, 7, "1.0.0"};
    EXPECT_EQ(lines, PlotLines(run, EstimateArea(run), columns, 140, 40, PlotStyle{false, false}));
    const int picture_rows = FitWindow(s, columns, 40).rows;
    EXPECT_LE(picture_rows, 40);
    EXPECT_EQ(picture_rows, std::min(40, RowsForWidth(s, columns))) << columns;
    for (const std::string& line : lines) EXPECT_LE(CellsOf(line), columns) << line;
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
    const std::string prompt = "Нажмите Enter";
    EXPECT_EQ(lines[lines.size() - (rows >= 2 ? 2 : 1)], prompt) << name;
    if (rows >= 2) {
      EXPECT_EQ(lines.back(), "") << name;
    }
  }
}

}  // namespace
}  // namespace tochki::test
