// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What was wrong with an answer the console refused (InOutRes 106), told in
// a batch run on standard error before the run-time report
// (Console::OnRefused, BatchRun::Refused):
//   tochki: line 2, the y of the circle centre: '5,5' is not a number
// The answer is the first word of the line the console read it from, and
// the number syntax is asked again which rule it broke.
#pragma once

#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "driver/front_end.h"

namespace tochki {

enum class AnswerFault {
  kNotANumber,       // not in the form of a number at all
  kOutOfRange,       // a real's form, beyond what a Real takes
  kNotAWholeNumber,  // a real's form where a whole number was asked for
  kBeyondInteger,    // a whole number beyond -2147483648..2147483647
};

// The answer as the console read it: the first word of the line (bytes
// above 32, code page 866).
std::string_view AnswerWord(const LineBuffer& line);

// Why `word` (the console's token: the word's first Console::kRealToken or
// kCountToken bytes) is refused, for a real or a whole number.
AnswerFault FaultOf(std::string_view word, bool whole_number);

// "line N, NAME: 'WORD' is not a number", translated, the word as UTF-8,
// without the program's name and line end.
std::string BadAnswerText(int line, const AnswerName& answer, std::string_view word,
                          AnswerFault fault);

}  // namespace tochki
