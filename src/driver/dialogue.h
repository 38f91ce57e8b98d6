// SPDX-License-Identifier: MIT
// The input dialogue: the heading and the five prompts, whose answers go into
// Xc, Yc, Rc, a and max. A count whose low 16 bits exceed 1000 (the size of
// the point table) is refused and asked for again.
#pragma once

#include "console/console.h"
#include "run/run_state.h"

namespace tochki {

inline constexpr uint16_t kMaxPoints = 1000;

void Dialogue(RunState& s, Console& con);

}  // namespace tochki
