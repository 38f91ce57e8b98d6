// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --batch, a refused answer: one line on standard error before the
// run-time report names the line of standard input, the answer and what
// was wrong with it, for each of the six answers (the dialogue's five and
// the display choice) and each kind of fault; the report line and the exit
// code are those of the stop.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "batch_process.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

// The answers before the one refused, one a line, with blank lines among
// them (they count as lines of the input but are no answers).
const char* const kBefore[] = {
    "", "0\n", "\n0\n  \n0\n", "0\n0\n0.25\n", "0\n0\n0.25\n\n1\n\n", "0\n0\n0.25\n1\n1001\n10\n"};
const int kLineOfRefused[] = {1, 2, 5, 4, 7, 7};  // each answer's line after kBefore
const char* const kNames[] = {"the x of the circle centre", "the y of the circle centre",
                              "the radius of the circle",   "the side of the triangle",
                              "the number of points",       "the display choice"};

struct Fault {
  const char* word;
  const char* what;
};
// Each reason the number syntax gives, for the four reals and the display
// choice, and for the count. A point alone is the real 0, so it is refused
// only where a whole number is asked for.
const std::string kCutInExponent = std::string(62, '0') + "1e5";  // its first 64 bytes end "1e"
const Fault kRealFaults[] = {
    {"5,5", "is not a number"},
    {"1e39", "is out of the range of numbers"},
    {"-1e-64", "has an exponent out of range"},
    {"0e39", "has an exponent out of range"},
    {"1000000000000000000000000000000000000000e-10", "is too long a number"},
    {kCutInExponent.c_str(), "is too long a number"}};
const Fault kCountFaults[] = {{"abc", "is not a number"},
                              {".", "is not a whole number"},
                              {"12.5", "is not a whole number"},
                              {"1e99", "is not a whole number"},
                              {"3000000000", "is beyond -2147483648 to 2147483647"}};

// The lines on standard error: the answer's, then the report.
void ExpectAnswerLineThenReport(const BatchResult& r, const std::string& line) {
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.code, 106) << r.err;
  EXPECT_EQ(r.out, "");
  const size_t end = r.err.find('\n');
  ASSERT_NE(end, std::string::npos) << r.err;
  EXPECT_EQ(r.err.substr(0, end + 1), line);
  EXPECT_TRUE(IsReport(r.err.substr(end + 1), 106, "\n"));
}

TEST(E2eBatchAnswers, EachAnswerAndEachFaultIsNamedBeforeTheReport) {
  // The answers that make up a run once one is refused: what follows the
  // refused line must never be read.
  std::string reports[6];
  for (int answer = 0; answer < 6; ++answer) {
    const std::string prefix = kBefore[answer];
    for (const Fault& f :
         answer == 4 ? std::span<const Fault>(kCountFaults) : std::span<const Fault>(kRealFaults)) {
      const std::string input = prefix + "  " + f.word + " more words\n1\n1\n";
      const BatchResult r = RunBatch({.args = {"--batch"}, .input = input});
      const std::string line = "tochki: line " + std::to_string(kLineOfRefused[answer]) + ", " +
                               kNames[answer] + ": '" + f.word + "' " + f.what + "\n";
      SCOPED_TRACE(input);
      ExpectAnswerLineThenReport(r, line);
      // Every fault of one answer stops at the same place.
      const std::string report = r.err.substr(r.err.find('\n') + 1);
      if (reports[answer].empty()) reports[answer] = report;
      EXPECT_EQ(report, reports[answer]);
    }
  }
  for (int answer = 1; answer < 6; ++answer) EXPECT_NE(reports[answer], reports[answer - 1]);
}

// The line is in the user's language, like the program's other messages.
TEST(E2eBatchAnswers, TheLineIsTranslated) {
  const BatchResult r =
      RunBatch({.args = {"--batch"}, .input = "0\n5,5\n", .env = {"LC_ALL=ru_RU.UTF-8"}});
  ExpectAnswerLineThenReport(r, "tochki: строка 2, y центра окружности: «5,5» — не число\n");
}

}  // namespace
}  // namespace tochki::test
