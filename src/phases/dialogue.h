// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The input dialogue: the heading and the five prompts, whose answers go into
// Xc, Yc, Rc, a and max, as the table of the answers (phases/dialogue.cpp)
// says. A count whose low 16 bits exceed the size of the point table
// (PointTable::kSize) is refused and asked for again.
#pragma once

#include "console/console.h"
#include "phases/front_end.h"
#include "run/run_state.h"

namespace tochki {

// The front end is told which answer is read next, before each read.
void Dialogue(RunState& s, Console& con, FrontEnd& front);

// The sixth answer, after the dialogue: the display choice, which the
// display phase reads into Z (listing/display.h).
extern const AnswerName kChoiceAnswer;

}  // namespace tochki
