// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ScreenModel: the console's screen as the tests expect it, written from the
// console's rules apart from its code. A grid of cells that wraps at once
// past the last column and scrolls on the bottom row; carriage return, line
// feed, backspace (never past column 1) and bell act on the cursor, every
// other character takes a cell. The fuzz target of the line editor holds it
// against the Screen byte by byte (code page 866, a byte a cell), the
// end-to-end tests against the terminal's screen (UTF-8, a character a cell).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tochki::test {

class ScreenModel {
 public:
  enum class Cells { kUtf8, kBytes };  // what one character is

  ScreenModel(int cols, int rows, Cells cells = Cells::kUtf8)
      : cols_(cols), rows_(rows), cells_(cells), grid_(static_cast<size_t>(rows), Blank(cols)) {}

  // ClrScr: every cell blank, the cursor home, no scroll counted.
  void ClrScr() {
    for (auto& r : grid_) r = Blank(cols_);
    col_ = row_ = 1;
    scrolls_ = 0;
  }
  void SetCursor(int col, int row) {
    col_ = col;
    row_ = row;
  }
  // Characters and control codes at the cursor.
  void Put(std::string_view text) {
    for (size_t k = 0; k < text.size();) {
      const size_t len = Length(static_cast<unsigned char>(text[k]));
      Character(text.substr(k, len));
      k += len;
    }
  }
  void LineEnd() { Put("\r\n"); }
  void WriteLine(std::string_view text) {
    Put(text);
    LineEnd();
  }
  // A typed line: echoed, then Enter.
  void TypeLine(std::string_view text) { WriteLine(text); }

  int Cols() const { return cols_; }
  int RowCount() const { return rows_; }
  // Row r (1-based), its cells run together.
  std::string Row(int r) const {
    std::string s;
    for (const auto& c : grid_[static_cast<size_t>(r - 1)]) s += c;
    return s;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int r = 1; r <= rows_; ++r) out.push_back(Row(r));
    return out;
  }
  int CursorCol() const { return col_; }
  int CursorRow() const { return row_; }
  int Scrolls() const { return scrolls_; }  // since the last ClrScr
  int Beeps() const { return beeps_; }

 private:
  static std::vector<std::string> Blank(int cols) {
    return std::vector<std::string>(static_cast<size_t>(cols), " ");
  }
  size_t Length(unsigned char lead) const {
    if (cells_ == Cells::kBytes || lead < 0xC0) return 1;
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  }
  void Character(std::string_view c) {
    if (c == "\r") {
      col_ = 1;
    } else if (c == "\n") {
      LineFeed();
    } else if (c == "\b") {
      col_ = std::max(1, col_ - 1);
    } else if (c == "\a") {
      ++beeps_;
    } else {
      grid_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(col_ - 1)] = std::string(c);
      if (++col_ > cols_) {
        col_ = 1;
        LineFeed();
      }
    }
  }
  void LineFeed() {
    if (row_ < rows_) {
      ++row_;
      return;
    }
    grid_.erase(grid_.begin());
    grid_.push_back(Blank(cols_));
    ++scrolls_;
  }

  int cols_, rows_;
  Cells cells_;
  std::vector<std::vector<std::string>> grid_;
  int col_ = 1, row_ = 1;
  int scrolls_ = 0, beeps_ = 0;
};

}  // namespace tochki::test
