// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "phases/plot_phase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp866.h"
#include "base/digits.h"
#include "export/estimate.h"
#include "export/plot.h"
#include "export/run_record.h"
#include "listing/display.h"

namespace tochki {

namespace {

// The batch picture's rows at most; the terminal's picture takes what the
// terminal has.
constexpr int kBatchPictureRows = 40;
constexpr int kWidest = 1000;

}  // namespace

int PlotColumns(const char* columns) {
  if (columns == nullptr) return 80;
  // Only digits, 1 to kWidest; anything else (a sign, a blank, a number past
  // 32 bits) leaves the usual 80.
  const std::optional<uint32_t> n = ParseUnsigned32(columns, 10);
  return n && *n >= 1 && *n <= static_cast<uint32_t>(kWidest) ? static_cast<int>(*n) : 80;
}

bool TermHasColours(const char* term) {
  if (term == nullptr) return false;
  const std::string_view t(term);
  return !(t.empty() || t == "dumb" || t.starts_with("vt") || t.ends_with("-mono") ||
           t.ends_with("-m"));
}

int PlotColours(int entry_colours, const char* term) {
  if (entry_colours < 0) return TermHasColours(term) ? 8 : 0;
  return entry_colours >= 256 ? 256 : entry_colours >= 8 ? 8 : 0;
}

std::string BatchPlotText(const RunRecord& run, const PlotChoice& plot) {
  const AreaEstimate estimate = EstimateArea(run);
  const PlotSize size{.width = plot.columns, .picture_rows = kBatchPictureRows};
  const std::vector<std::string> lines =
      PlotLines(run, estimate, size, PlotStyle{plot.colour, false, plot.colours});
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  std::string text;
  text.reserve(bytes);  // the text in one piece, never moved as it grows
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string PlotScreen(const RunRecord& run, bool colour, int cols, int rows, int colours) {
  const AreaEstimate estimate = EstimateArea(run);
  std::string out;
  // Rows 1 to rows - 2 for the picture and its caption, the prompt on the
  // next and the cursor under it, so nothing scrolls.
  const PlotSize size{.width = cols, .rows = rows - 2, .picture_rows = rows};
  const std::vector<std::string> lines =
      PlotLines(run, estimate, size, PlotStyle{colour, true, colours});
  size_t bytes = kPageEndPrompt.View().size() * 3 + 2;  // the prompt's UTF-8 at most
  for (const std::string& line : lines) bytes += line.size() + 2;
  out.reserve(bytes);
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  cp866::AppendUtf8(kPageEndPrompt.View(), out);
  if (rows >= 2) out += "\r\n";
  return out;
}

void PlotPhase(const RunRecord& run, const PlotChoice& plot, Console& con) {
  const ConsoleIo::OwnScreen draw = [&](int cols, int rows) {
    return PlotScreen(run, plot.colour, cols, rows, plot.colours);
  };
  con.WaitEnterOnOwnScreen(draw);
}

}  // namespace tochki
