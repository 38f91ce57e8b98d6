// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Checks of a whole screen: every row cell by cell, the cursor, the colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_texts.h"
#include "term_view.h"

namespace tochki::test {

// Rows 1.. of the screen must read `rows` (UTF-8; the rest of each row and
// every further row blank), every cell in the terminal's default colours and
// without attributes, and the cursor must stand at `cursor`.
inline ::testing::AssertionResult ScreenIs(const TermView& v, const std::vector<std::string>& rows,
                                           CursorPos cursor) {
  std::string diff;
  for (int r = 1; r <= v.Rows(); ++r) {
    std::string want = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    if (v.RowTrimmed(r) != want)
      diff +=
          "row " + std::to_string(r) + ": got \"" + v.RowTrimmed(r) + "\" want \"" + want + "\"\n";
    for (int c = 1; c <= v.Cols(); ++c) {
      CellInfo cell = v.Cell(c, r);
      if (!cell.default_colours || !cell.plain)
        diff += "cell " + std::to_string(c) + "," + std::to_string(r) + " not in default colours\n";
    }
  }
  if (v.Cursor() != cursor)
    diff += "cursor at col " + std::to_string(v.Cursor().col) + " row " +
            std::to_string(v.Cursor().row) + ", want col " + std::to_string(cursor.col) + " row " +
            std::to_string(cursor.row) + "\n";
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff << "screen:\n" << v.Dump();
}

}  // namespace tochki::test
