// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What a batch run says of a refused answer: the word taken from the
// console's line, the rule of the number syntax it broke, and the message
// with its three parts filled in once.
#include "driver/answer_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace tochki::test {
namespace {

LineBuffer LineOf(const std::string& typed) {
  LineBuffer line;
  for (size_t k = 0; k < typed.size(); ++k) line.bytes[k] = static_cast<uint8_t>(typed[k]);
  line.bytes[typed.size()] = 13;
  line.bytes[typed.size() + 1] = 10;
  line.end = static_cast<int>(typed.size()) + 2;
  return line;
}

TEST(AnswerFaultTest, TheWordIsTheLinesFirst) {
  EXPECT_EQ(AnswerWord(LineOf("5,5")), "5,5");
  EXPECT_EQ(AnswerWord(LineOf("  \t1e3 junk")), "1e3");
  EXPECT_EQ(AnswerWord(LineOf("")), "");
}

TEST(AnswerFaultTest, EachRefusedWordGetsTheRuleItBroke) {
  struct Case {
    const char* word;
    bool whole_number;
    AnswerFault fault;
  };
  const Case cases[] = {
      {"5,5", false, AnswerFault::kNotANumber},
      {"abc", false, AnswerFault::kNotANumber},
      {"0x10", false, AnswerFault::kNotANumber},
      {"1e", false, AnswerFault::kNotANumber},
      {"--1", false, AnswerFault::kNotANumber},
      {"1e39", false, AnswerFault::kOutOfRange},
      {"-2e38", false, AnswerFault::kOutOfRange},
      {"1e64", false, AnswerFault::kOutOfRange},
      {"1e-64", false, AnswerFault::kOutOfRange},
      {"abc", true, AnswerFault::kNotANumber},
      {"$", true, AnswerFault::kNotANumber},
      {"12.5", true, AnswerFault::kNotAWholeNumber},
      {"1e3", true, AnswerFault::kNotAWholeNumber},
      {"3000000000", true, AnswerFault::kBeyondInteger},
      {"-2147483649", true, AnswerFault::kBeyondInteger},
      {"$123456789", true, AnswerFault::kBeyondInteger},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FaultOf(c.word, c.whole_number), c.fault) << c.word;
  }
}

TEST(AnswerFaultTest, TheMessageNamesTheLineTheAnswerAndTheWord) {
  const AnswerName y{2, "the y of the circle centre", ""};
  EXPECT_EQ(BadAnswerText(2, y, "5,5", AnswerFault::kNotANumber),
            "line 2, the y of the circle centre: '5,5' is not a number");
  EXPECT_EQ(BadAnswerText(17, y, "1e99", AnswerFault::kOutOfRange),
            "line 17, the y of the circle centre: '1e99' is out of the range of numbers");
  // A mark in the word stays text; code page 866 comes out as UTF-8.
  EXPECT_EQ(BadAnswerText(1, y, "%1%3\xAF", AnswerFault::kNotAWholeNumber),
            "line 1, the y of the circle centre: '%1%3п' is not a whole number");
}

}  // namespace
}  // namespace tochki::test
