// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/point_texts.h"

namespace tochki {

PointTexts::PointTexts(const RunState& s) {
  const uint16_t count = PointCount(s);
  // Left uninitialised here: each slot is cleared as its text is written.
  slots_ = std::make_unique_for_overwrite<Slot[]>(size_t{count} * 2);
  sizes_ = std::make_unique_for_overwrite<uint8_t[]>(size_t{count} * 2);
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    Add(2 * k - 2, p.X);
    Add(2 * k - 1, p.Y);
  }
}

void PointTexts::Add(uint32_t n, Real value) {
  Slot& slot = slots_[n];
  slot = {};
  const int size = ShortestChars(value, slot.data());
  sizes_[n] = static_cast<uint8_t>(size);
  size_ += static_cast<size_t>(size);
}

const PointTexts& PointTextsOf(const RunRecord& run, std::optional<PointTexts>& own) {
  return run.point_texts != nullptr ? run.point_texts->Of(run.state) : own.emplace(run.state);
}

}  // namespace tochki
