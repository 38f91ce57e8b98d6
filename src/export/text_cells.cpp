// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/text_cells.h"

#include <algorithm>
#include <optional>

#include "base/digits.h"
#include "base/utf8.h"

namespace tochki {
namespace {

// Farther than any line runs: where a cursor move past 32 bits takes it.
constexpr uint32_t kFar = 1u << 20;

// Where the escape sequence that starts at `start` (ESC and its '[')
// ends: the index of its final byte, '@' to '~', or the line's size (or
// more) when the line ends first.
size_t EscapeEnd(std::string_view line, size_t start) {
  size_t end = start + 2;
  while (end < line.size() && !(line[end] >= '@' && line[end] <= '~')) ++end;
  return end;
}

}  // namespace

int CellsOf(std::string_view line) {
  int cells = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    const auto c = static_cast<uint8_t>(line[k]);
    if (c == 0x1b) {
      const size_t end = EscapeEnd(line, k);
      if (end < line.size() && line[end] == 'C') {
        const std::string_view digits = line.substr(k + 2, end - k - 2);
        // No digits: one cell. A count past 32 bits (never one of ours)
        // goes to the line's end, as a terminal takes it.
        const std::optional<uint32_t> n = ParseUnsigned32(digits, 10);
        cells += digits.empty() ? 1 : static_cast<int>(std::min<uint32_t>(n.value_or(kFar), kFar));
      }
      k = end;
      continue;
    }
    if (!utf8::IsContinuation(line[k])) ++cells;
  }
  return cells;
}

std::vector<std::string> Wrapped(const std::string& line, int width) {
  std::vector<std::string> lines;
  std::string rest = line;
  while (CellsOf(rest) > width) {
    size_t cut = 0;                    // after the last cell that fits
    size_t blank = std::string::npos;  // the last blank that could end a line
    int cells = 0;
    for (size_t k = 0; k < rest.size();) {
      if (rest[k] == '\x1b') {
        k = EscapeEnd(rest, k) + 1;
        if (cells <= width) cut = k;
        continue;
      }
      if (rest[k] == ' ' && k > 0) blank = k;
      if (cells == width) break;
      size_t next = k + 1;
      while (next < rest.size() && utf8::IsContinuation(rest[next])) ++next;
      ++cells;
      k = next;
      cut = k;
    }
    if (blank != std::string::npos) {
      lines.push_back(rest.substr(0, blank));
      rest.erase(0, blank + 1);
    } else {
      lines.push_back(rest.substr(0, cut));
      rest.erase(0, cut);
    }
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace tochki
