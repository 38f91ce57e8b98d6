// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the files written after the classification describe: the run's
// state with the seed its generator started from and the program's version.
#pragma once

#include <cstdint>
#include <string_view>

#include "run/run_state.h"

namespace tochki {

struct RunRecord {
  const RunState& state;  // Xc, Yc, Rc, a, max and Tochka 1..max, classified
  uint32_t seed = 0;
  std::string_view version;
};

}  // namespace tochki
