// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/csv.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "export/point_texts.h"
#include "real/shortest.h"

namespace tochki {
namespace {

// Copies `text` (a coordinate's, at most kShortestMax bytes) to `at`.
int Put(std::string_view text, char* at) {
  std::memcpy(at, text.data(), text.size());
  return static_cast<int>(text.size());
}

}  // namespace

std::string CsvText(const RunRecord& run) {
  const RunState& s = run.state;
  std::optional<PointTexts> own;
  const PointTexts& texts = PointTextsOf(run, own);
  std::string text;
  const uint32_t count = PointCount(s);
  text.reserve(32 + count * size_t{40});
  text.append("n,x,y,verdict\n");
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    char row[16 + 2 * kShortestMax];
    int n = static_cast<int>(std::to_chars(row, row + 16, k).ptr - row);
    row[n++] = ',';
    n += Put(texts.X(k), row + n);
    row[n++] = ',';
    n += Put(texts.Y(k), row + n);
    row[n++] = ',';
    row[n++] = static_cast<char>('0' + p.Flag);
    row[n++] = '\n';
    text.append(row, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace tochki
