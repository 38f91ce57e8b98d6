// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/answer_fault.h"

#include <cstdlib>

#include "base/cp866.h"
#include "base/fill_in.h"
#include "platform/messages.h"

namespace tochki {
namespace {

// The sentence for a reason, untranslated; one whole sentence each, so a
// language can say each its own way.
const char* SentenceOf(NumberFault fault, bool whole_number) {
  switch (fault) {
    case NumberFault::kNotANumber:
      return TrLater("line %1, %2: '%3' is not a number");
    case NumberFault::kNotAWholeNumber:
      return TrLater("line %1, %2: '%3' is not a whole number");
    case NumberFault::kOutOfRange:
      return whole_number ? TrLater("line %1, %2: '%3' is beyond -2147483648 to 2147483647")
                          : TrLater("line %1, %2: '%3' is out of the range of numbers");
    case NumberFault::kExponentOutOfRange:
      return TrLater("line %1, %2: '%3' has an exponent out of range");
    case NumberFault::kTooLong:
      return TrLater("line %1, %2: '%3' is too long a number");
    case NumberFault::kNone:
      break;
  }
  // The console tells only of a refused answer.
  std::abort();
}

}  // namespace

std::string BadAnswerText(int line, const AnswerName& answer, const Console::Refusal& refusal) {
  const std::string shown = cp866::ToUtf8(refusal.word);
  // One pass (FillIn), so a "%" in the word stays text.
  return FillIn(Tr(SentenceOf(refusal.fault, refusal.whole_number)),
                {std::to_string(line), Tr(answer.name), shown});
}

}  // namespace tochki
