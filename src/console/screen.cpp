// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/screen.h"

#include <algorithm>

namespace tochki {

Screen::Screen(int cols, int rows, uint8_t text_attr)
    : cols_(std::max(cols, 1)),
      rows_(std::max(rows, 1)),
      text_attr_(static_cast<uint8_t>(text_attr & 0x7F)),
      cells_(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), Cell{' ', text_attr_}) {}

void Screen::SetCursor(ScreenPos pos) {
  cursor_.col = std::clamp(pos.col, 1, cols_);
  cursor_.row = std::clamp(pos.row, 1, rows_);
}

std::string Screen::RowBytes(int row) const {
  std::string s;
  s.reserve(static_cast<size_t>(cols_));
  for (int c = 1; c <= cols_; ++c) s.push_back(static_cast<char>(At(c, row).ch));
  return s;
}

void Screen::Put(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<uint8_t>(c));
}

void Screen::Put(uint8_t byte) {
  switch (byte) {
    case 13:
      cursor_.col = 1;
      return;
    case 10:
      LineFeed();
      return;
    case 8:
      if (cursor_.col > 1) --cursor_.col;
      return;
    case 7:
      ++changes_.beeps;
      return;
    default:
      cells_[Index(cursor_.col, cursor_.row)] = Cell{byte, text_attr_};
      if (++cursor_.col > cols_) {
        cursor_.col = 1;
        LineFeed();
      }
  }
}

void Screen::LineFeed() {
  if (cursor_.row < rows_) {
    ++cursor_.row;
  } else {
    ScrollUp();
  }
}

void Screen::ScrollUp() {
  std::copy(cells_.begin() + cols_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - cols_, cells_.end(), Cell{' ', text_attr_});
  ++changes_.scrolls;
}

void Screen::ClrScr() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', text_attr_});
  cursor_ = ScreenPos{1, 1};
  changes_.cleared = true;
  changes_.scrolls = 0;
}

ScreenChanges Screen::TakeChanges() {
  ScreenChanges c = changes_;
  changes_ = ScreenChanges{};
  return c;
}

}  // namespace tochki
