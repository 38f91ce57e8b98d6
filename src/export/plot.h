// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A run as a picture in text, for a terminal: the rows of the raster
// (export/plot_raster.h) as braille characters. With colour, a cell drawn
// as a verdict (CellShows) shows its dots in that verdict's colour (the
// Okabe-Ito colours of the SVG picture, as the nearest entries of the
// 256-colour palette), and a cell of lines alone in the lines' grey; on a
// terminal of 8 colours, the nearest of its basic colours, three apart
// (BasicVerdictColours), and the lines in the terminal's own colour.
// Without colour, a cell drawn as a verdict shows that verdict's pattern
// (kVerdictPatterns) in place of its dots, the mark its legend line starts
// with. Above the picture its title; along its left and bottom edges tick
// values at round numbers (export/plot_ticks.h). Under it a legend line a
// verdict (its mark, its menu line and its count) and one for the lines,
// and the area of the region as the points estimate it, with its 95 %
// interval, beside the exact area; every line wrapped between words, never
// inside a number.
//
// Pure: strings in, strings out; every number finite, whatever the inputs.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "export/estimate.h"
#include "export/run_record.h"
#include "export/verdict_colours.h"

namespace tochki {

// The 256-colour palette entry (16 to 255: the colour cube and the greys,
// not the 16 colours each terminal sets its own way) nearest to 0xRRGGBB.
constexpr int NearestPaletteEntry(uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  int best = 16;
  long best_distance = -1;
  for (int entry = 16; entry < 256; ++entry) {
    int er = 0, eg = 0, eb = 0;
    if (entry < 232) {
      const int k = entry - 16;
      er = kLevels[static_cast<size_t>(k / 36)];
      eg = kLevels[static_cast<size_t>(k / 6 % 6)];
      eb = kLevels[static_cast<size_t>(k % 6)];
    } else {
      er = eg = eb = 8 + 10 * (entry - 232);
    }
    const long distance =
        long{r - er} * (r - er) + long{g - eg} * (g - eg) + long{b - eb} * (b - eb);
    if (best_distance < 0 || distance < best_distance) {
      best = entry;
      best_distance = distance;
    }
  }
  return best;
}

// The entries of the three verdicts' colours, worked out as the program
// is compiled.
constexpr std::array<int, 3> VerdictPaletteEntries() {
  std::array<int, 3> entries{};
  for (size_t v = 0; v < 3; ++v) entries[v] = NearestPaletteEntry(kVerdictColours[v]);
  return entries;
}

// The entry of the lines' grey.
inline constexpr int kLinePaletteEntry = NearestPaletteEntry(kLineColour);

// How far apart two 0xRRGGBB colours are: the square of their distance.
constexpr long ColourDistance(uint32_t a, uint32_t b) {
  long sum = 0;
  for (int shift : {16, 8, 0}) {
    const long d = static_cast<long>(a >> shift & 0xFF) - static_cast<long>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

// On a terminal of 8 colours, the basic colours (1 to 6; kBasicColours)
// of verdicts 0, 1 and 2: the three different ones nearest to the
// verdicts' colours, all three distances together. Black and white are
// not among them, as either may be the terminal's background; nor is a
// colour shared, as nearest alone would give bluish green and blue the
// same cyan.
constexpr std::array<int, 3> BasicVerdictColours() {
  std::array<int, 3> best{};
  long best_sum = -1;
  for (int a = 1; a <= 6; ++a) {
    for (int b = 1; b <= 6; ++b) {
      for (int c = 1; c <= 6; ++c) {
        if (a == b || b == c || a == c) continue;
        const std::array<int, 3> pick = {a, b, c};
        long sum = 0;
        for (size_t v = 0; v < 3; ++v)
          sum += ColourDistance(kVerdictColours[v], kBasicColours[static_cast<size_t>(pick[v])]);
        if (best_sum < 0 || sum < best_sum) {
          best = pick;
          best_sum = sum;
        }
      }
    }
  }
  return best;
}

// Without colour, the braille dots of a cell drawn as verdict 0, 1 and 2:
// one dot (dot 5, which no dotted line of the rectangle sets), the middle
// four, all eight; a picture without colour stays a braille picture.
inline constexpr std::array<uint8_t, 3> kVerdictPatterns = {0x10, 0x36, 0xFF};

// The legend's marks: with colour a full cell in the verdict's colour,
// without colour the verdict's pattern; the lines' line starts with a short
// stroke, dots 3 and 6.
inline constexpr uint8_t kColourMark = 0xFF;
inline constexpr uint8_t kLinesMark = 0x24;

// The narrowest picture: at fewer columns the text says so, and nothing
// more (the caption's longest unbroken pieces, an interval with its "95 %",
// take 29).
inline constexpr int kNarrowestPicture = 30;

struct PlotStyle {
  bool colour = true;  // colour SGR; else none at all
  // The screen under the picture is blank (cleared just before): runs of
  // blank cells may be passed over by moving the cursor. Else they are
  // blanks, as in a file.
  bool cursor_moves = false;
  // With colour, the colours the terminal has: 256 (the palette's entries)
  // or 8 (its basic colours, SGR 30 to 37).
  int colours = 256;
};

// The room the picture's text has: lines of at most `width` cells, at
// most `rows` lines in all (no bound unless given), of which the picture
// takes at most `picture_rows`.
struct PlotSize {
  int width = 80;
  int rows = INT_MAX;
  int picture_rows = INT_MAX;
};

// The lines of text for a picture of that size: the title, the picture's
// rows behind the left edge, the bottom edge and its labels, then the
// legend and the estimate, each line at most `width` cells, UTF-8, no line
// end. When the rows are too few the picture shrinks first (none below two
// rows), then the last text lines are left out; below kNarrowestPicture
// columns, the one line that says so. Colours are back to the default at
// the end of every line. `estimate` is EstimateArea(run): the legend shows
// its counts.
std::vector<std::string> PlotLines(const RunRecord& run, const AreaEstimate& estimate,
                                   const PlotSize& size, PlotStyle style);

}  // namespace tochki
