// SPDX-License-Identifier: MIT
// The input dialogue: the heading and the five prompts, whose answers go into
// Xc, Yc, Rc, a and max. A count whose low 16 bits exceed the size of the
// point table (PointTable::kSize, 1000) is refused and asked for again.
#pragma once

#include <functional>

#include "console/console.h"
#include "run/run_state.h"

namespace tochki {

// The answers in the order they are asked for.
enum class Answer { kXc, kYc, kRc, kA, kCount };

// `before_read`, if given, is told which answer is read next, before each
// read (the batch run names the one missing when its input ends).
void Dialogue(RunState& s, Console& con, const std::function<void(Answer)>& before_read = {});

}  // namespace tochki
