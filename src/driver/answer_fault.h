// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What was wrong with an answer the console refused (InOutRes 106), told in
// a batch run on standard error before the run-time report
// (Console::OnRefused, BatchRun::Refused):
//   tochki: line 2, the y of the circle centre: '5,5' is not a number
// The word and the reason are the console's: the reason is the one the
// number syntax gave when it refused the token.
#pragma once

#include <string>

#include "console/console.h"
#include "phases/front_end.h"

namespace tochki {

// "line N, NAME: 'WORD' is not a number" (or the sentence of the refusal's
// other reason), translated, the word as UTF-8, without the program's name
// and line end.
std::string BadAnswerText(int line, const AnswerName& answer, const Console::Refusal& refusal);

}  // namespace tochki
