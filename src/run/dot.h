// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Dot, one sample point, and Tochka, the table of 1000 of them indexed 1 to
// 1000. There is no entry 0; an index outside 1..1000 is a programming error
// and aborts rather than touching memory outside the table.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "real/real.h"

namespace tochki {

struct Dot {
  Real X;
  Real Y;
  uint8_t Flag = 0;  // verdict: 0 outside, 1 inside, 2 on the boundary
};

class PointTable {
 public:
  static constexpr uint16_t kSize = 1000;

  Dot& operator[](uint16_t index) { return entries_[Slot(index)]; }
  const Dot& operator[](uint16_t index) const { return entries_[Slot(index)]; }

 private:
  static size_t Slot(uint16_t index) {
    if (index < 1 || index > kSize) std::abort();
    return static_cast<size_t>(index - 1);
  }
  std::array<Dot, kSize> entries_{};
};

}  // namespace tochki
