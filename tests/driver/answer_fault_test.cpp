// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What a batch run says of a refused answer: the sentence of each reason
// the number syntax gives, with its three parts filled in once.
#include "driver/answer_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace tochki::test {
namespace {

TEST(AnswerFaultTest, EachReasonHasItsSentence) {
  const AnswerName y{2, "the y of the circle centre", ""};
  struct Case {
    const char* word;
    NumberFault fault;
    bool whole_number;
    const char* text;
  };
  const Case cases[] = {
      {"5,5", NumberFault::kNotANumber, false,
       "line 2, the y of the circle centre: '5,5' is not a number"},
      {"12.5", NumberFault::kNotAWholeNumber, true,
       "line 2, the y of the circle centre: '12.5' is not a whole number"},
      {"2e38", NumberFault::kOutOfRange, false,
       "line 2, the y of the circle centre: '2e38' is out of the range of numbers"},
      {"3000000000", NumberFault::kOutOfRange, true,
       "line 2, the y of the circle centre: '3000000000' is beyond -2147483648 to 2147483647"},
      {"1e64", NumberFault::kExponentOutOfRange, false,
       "line 2, the y of the circle centre: '1e64' has an exponent out of range"},
      {"0.00001", NumberFault::kTooLong, false,
       "line 2, the y of the circle centre: '0.00001' is too long a number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BadAnswerText(2, y, {c.word, c.fault, c.whole_number}), c.text);
  }
}

TEST(AnswerFaultTest, TheMessageNamesTheLineTheAnswerAndTheWord) {
  const AnswerName y{2, "the y of the circle centre", ""};
  EXPECT_EQ(BadAnswerText(17, y, {"1e99", NumberFault::kOutOfRange, false}),
            "line 17, the y of the circle centre: '1e99' is out of the range of numbers");
  // A mark in the word stays text; code page 866 comes out as UTF-8.
  EXPECT_EQ(BadAnswerText(1, y, {"%1%3\xAF", NumberFault::kNotAWholeNumber, true}),
            "line 1, the y of the circle centre: '%1%3п' is not a whole number");
}

}  // namespace
}  // namespace tochki::test
