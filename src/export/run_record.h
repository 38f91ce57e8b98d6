// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the files written after the classification describe: the run's
// state with the seed its generator started from and the program's version,
// and the points' texts where the files of one run share them.
#pragma once

#include <cstdint>
#include <string_view>

#include "run/run_state.h"

namespace tochki {

class SharedPointTexts;  // export/point_texts.h

struct RunRecord {
  const RunState& state;  // Xc, Yc, Rc, a, max and Tochka 1..max, classified
  uint32_t seed = 0;
  std::string_view version;
  // The points' coordinates as text, made once for every file written that
  // holds them; null: each such file makes its own.
  SharedPointTexts* point_texts = nullptr;
};

}  // namespace tochki
