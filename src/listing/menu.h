// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The display menu's own texts, code page 866: its question and the choice
// that lists every point. The three choices between them are the verdicts'
// names (run/verdict.h).
#pragma once

#include "base/cp866.h"

namespace tochki {

inline constexpr cp866::Text kMenuQuestion("Что выводим на экран?");
inline constexpr cp866::Text kMenu3("3 - все точки");

}  // namespace tochki
