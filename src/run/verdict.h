// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The names of the three verdicts a point gets (Dot::Flag 0, 1 and 2), in
// code page 866, as the display menu offers them. The run's picture labels
// each verdict with the same line, so the two never differ. And the count
// of the points under each, which the record and the pictures give.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "base/cp866.h"
#include "run/run_state.h"

namespace tochki {

inline constexpr cp866::Text kVerdict0("0 - точки не вошедшие в область");
inline constexpr cp866::Text kVerdict1("1 - точки лежащие в заданной области");
inline constexpr cp866::Text kVerdict2("2 - точки лежащие на границе области");

// The name of each verdict 0, 1 and 2.
inline constexpr std::array<std::string_view, 3> kVerdictNames = {
    kVerdict0.View(), kVerdict1.View(), kVerdict2.View()};

// The points 1 to max counted under each verdict 0, 1 and 2.
inline std::array<uint32_t, 3> CountVerdicts(const RunState& s) {
  std::array<uint32_t, 3> counts{};
  const uint16_t count = PointCount(s);
  for (uint16_t k = 1; k <= count; ++k) ++counts[std::min<uint8_t>(s.Tochka[k].Flag, 2)];
  return counts;
}

}  // namespace tochki
