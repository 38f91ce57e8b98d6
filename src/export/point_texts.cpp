// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/point_texts.h"

#include "real/shortest.h"

namespace tochki {

PointTexts::PointTexts(const RunState& s) {
  const uint16_t count = PointCount(s);
  // Some 14 bytes a text, rarely more.
  chars_.reserve(size_t{count} * 2 * 16);
  ends_.reserve(size_t{count} * 2 + 1);
  ends_.push_back(0);
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    for (const Real value : {p.X, p.Y}) {
      char text[kShortestMax];
      chars_.append(text, static_cast<size_t>(ShortestChars(value, text)));
      ends_.push_back(static_cast<uint32_t>(chars_.size()));
    }
  }
}

const PointTexts& PointTextsOf(const RunRecord& run, std::optional<PointTexts>& own) {
  return run.point_texts != nullptr ? run.point_texts->Of(run.state) : own.emplace(run.state);
}

}  // namespace tochki
