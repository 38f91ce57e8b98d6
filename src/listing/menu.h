// SPDX-License-Identifier: MIT
// The display menu's texts, code page 866. The screen shows them; the run's
// picture labels each verdict with its menu line, so the two never differ.
#pragma once

#include <array>
#include <string_view>

#include "base/cp866.h"

namespace tochki {

inline constexpr cp866::Text kMenuQuestion("Что выводим на экран?");
inline constexpr cp866::Text kMenu0("0 - точки не вошедшие в область");
inline constexpr cp866::Text kMenu1("1 - точки лежащие в заданной области");
inline constexpr cp866::Text kMenu2("2 - точки лежащие на границе области");
inline constexpr cp866::Text kMenu3("3 - все точки");

// The menu line of each verdict 0, 1 and 2.
inline constexpr std::array<std::string_view, 3> kVerdictMenuLines = {kMenu0.View(), kMenu1.View(),
                                                                      kMenu2.View()};

}  // namespace tochki
