// SPDX-License-Identifier: MIT
// The run's phases in their fixed order: ClrScr, the dialogue, the
// classification, the display and listing, the normal end.
#pragma once

#include "console/console.h"
#include "run/run_state.h"

namespace tochki {

[[noreturn]] void RunProgram(RunState& s, Console& con);

}  // namespace tochki
