// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/answer_fault.h"

#include <algorithm>

#include "base/cp866.h"
#include "base/digits.h"
#include "base/fill_in.h"
#include "console/console.h"
#include "console/number_syntax.h"
#include "platform/messages.h"

namespace tochki {
namespace {

bool IsDigit(char c) {
  return DecimalValue(c) >= 0;
}

bool IsHexDigit(char c) {
  return HexValue(c) >= 0;
}

// A whole number's form: a sign, then decimal digits or "$" and
// hexadecimal ones.
bool WholeNumberForm(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (!t.empty() && t[0] == '$') {
    t.remove_prefix(1);
    return !t.empty() && std::all_of(t.begin(), t.end(), IsHexDigit);
  }
  return !t.empty() && std::all_of(t.begin(), t.end(), IsDigit);
}

// A real's form: a sign, digits with at most one point among them (at
// least one digit), then an exponent "E" or "e" in a whole number's form.
bool RealForm(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  size_t i = 0, digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == t.size()) return true;
  return (t[i] == 'e' || t[i] == 'E') && WholeNumberForm(t.substr(i + 1));
}

}  // namespace

std::string_view AnswerWord(const LineBuffer& line) {
  const int end = std::clamp(line.end, 0, LineBuffer::kSize);
  int start = 0;
  while (start < end && line.bytes[static_cast<size_t>(start)] <= 32) ++start;
  int stop = start;
  while (stop < end && line.bytes[static_cast<size_t>(stop)] > 32) ++stop;
  return {reinterpret_cast<const char*>(line.bytes.data()) + start,
          static_cast<size_t>(stop - start)};
}

AnswerFault FaultOf(std::string_view word, bool whole_number) {
  if (whole_number) {
    const std::string_view token = word.substr(0, Console::kCountToken);
    if (WholeNumberForm(token)) return AnswerFault::kBeyondInteger;
    return RealForm(token) ? AnswerFault::kNotAWholeNumber : AnswerFault::kNotANumber;
  }
  const std::string_view token = word.substr(0, Console::kRealToken);
  return RealForm(token) && !ParseReal(token).ok ? AnswerFault::kOutOfRange
                                                 : AnswerFault::kNotANumber;
}

std::string BadAnswerText(int line, const AnswerName& answer, std::string_view word,
                          AnswerFault fault) {
  const char* text = nullptr;
  switch (fault) {
    case AnswerFault::kNotANumber:
      text = Tr("line %1, %2: '%3' is not a number");
      break;
    case AnswerFault::kOutOfRange:
      text = Tr("line %1, %2: '%3' is out of the range of numbers");
      break;
    case AnswerFault::kNotAWholeNumber:
      text = Tr("line %1, %2: '%3' is not a whole number");
      break;
    case AnswerFault::kBeyondInteger:
      text = Tr("line %1, %2: '%3' is beyond -2147483648 to 2147483647");
      break;
  }
  std::string shown;
  cp866::AppendUtf8(word, shown);
  // One pass (FillIn), so a "%" in the word stays text.
  return FillIn(text, {std::to_string(line), Tr(answer.name), shown});
}

}  // namespace tochki
