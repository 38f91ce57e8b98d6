// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/point_texts.h"

#include <algorithm>

#include "real/shortest.h"

namespace tochki {

PointTexts::PointTexts(const RunState& s) {
  const uint16_t count = std::min(s.max, PointTable::kSize);
  chars_.resize(size_t{count} * 2 * kShortestMax);
  ends_.reserve(size_t{count} * 2 + 1);
  ends_.push_back(0);
  char* const start = chars_.data();
  char* at = start;
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    for (const Real value : {p.X, p.Y}) {
      at += ShortestChars(value, at);
      ends_.push_back(static_cast<uint32_t>(at - start));
    }
  }
  chars_.resize(static_cast<size_t>(at - start));
}

const PointTexts& PointTextsOf(const RunRecord& run, std::optional<PointTexts>& own) {
  return run.point_texts != nullptr ? run.point_texts->Of(run.state) : own.emplace(run.state);
}

}  // namespace tochki
