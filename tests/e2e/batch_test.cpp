// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --batch: answers from standard input, the listing on standard output, with
// no controlling terminal at all. Each case's expected rows come from the
// classification model (MPFR at 40 bits) for the case's seed.
#include <gtest/gtest.h>

#include "batch_process.h"
#include "pty_process.h"
#include "run_model.h"
#include "support/report_line.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

constexpr uint32_t kSeed = 20261223;

// The listing the model gives for the inputs, count and choice: the header
// line, then the matching rows, LF line ends.
std::string ModelListing(const Inputs& in, int count, int choice, uint32_t seed = kSeed) {
  const RefRun run = ReferenceClassify(
      {TypedReal(in.Xc), TypedReal(in.Yc), TypedReal(in.Rc), TypedReal(in.a)}, count, seed);
  std::string text = kHeader + "\n";
  for (int k = 1; k <= count; ++k) {
    const auto& p = run.points[static_cast<size_t>(k - 1)];
    if (choice == 3 || p.Flag == choice) text += RowText(k, p) + "\n";
  }
  return text;
}

struct BatchCase {
  const char* name;
  std::string input;
  int code;
  // For exit code 0: the model's listing of these answers.
  Inputs in{};
  int count = 0;
  int choice = 0;
  const char* stderr_has = "";  // for the other codes: in the one line on stderr
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

class E2eBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(E2eBatch, ListsOnStdoutOrStopsWithItsCode) {
  const BatchCase& c = GetParam();
  const BatchResult r =
      RunBatch({.args = {"--batch", "--seed", std::to_string(kSeed)}, .input = c.input});
  ASSERT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, c.code) << r.err;
  if (c.code == 0) {
    EXPECT_EQ(r.out, ModelListing(c.in, c.count, c.choice));
    EXPECT_EQ(r.err, "");
    return;
  }
  EXPECT_EQ(r.out, "") << "nothing of the listing";
  // A stop in the dialogue names the answer on a line before the report.
  const bool answer_line = c.code == 106 && *c.stderr_has != '\0';
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), answer_line ? 2 : 1) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
  if (c.code == 106 || c.code == 205) {
    const size_t report = answer_line ? r.err.find('\n') + 1 : 0;
    EXPECT_NE(r.err.substr(0, report).find(c.stderr_has), std::string::npos) << r.err;
    // Batch runs end lines with LF.
    EXPECT_TRUE(IsReport(r.err.substr(report), c.code, "\n"));
  } else {
    EXPECT_NE(r.err.find(c.stderr_has), std::string::npos) << r.err;
  }
}

const Inputs kUnit{"0", "0", "0.25", "1"};

INSTANTIATE_TEST_SUITE_P(
    Inputs, E2eBatch,
    ::testing::Values(
        BatchCase{"InsidePoints", "0\n0\n0.25\n1\n100\n1\n", 0, kUnit, 100, 1},
        BatchCase{"AllPointsMovedTriangle",
                  "5\n-10\n0.5\n2\n60\n3\n",
                  0,
                  {"5", "-10", "0.5", "2"},
                  60,
                  3},
        // CR LF, blank lines and lines of blanks skipped, extra words dropped.
        BatchCase{"CrLfBlankLinesAndExtraWords",
                  "\r\n0 7 junk\r\n   \r\n0\r\n\r\n0.25\t\r\n1\r\n100\r\n\r\n0 x\r\n", 0, kUnit,
                  100, 0},
        // 1001, 65535 (-1) and 70000 (4464) exceed the table: the next line answers.
        BatchCase{"RefusedCountsAnsweredByTheNextLine", "0\n0\n0.25\n1\n1001\n-1\n70000\n20\n3\n",
                  0, kUnit, 20, 3},
        BatchCase{"CountOfLow16Bits", "0\n0\n0.25\n1\n65556\n3\n", 0, kUnit, 20, 3},
        // The line editor acts as on the terminal: DEL and Ctrl-H erase.
        BatchCase{"LineEditorKeys",
                  "0\n0\n0.25\n1\n77\x7f\x08"
                  "30\n3\n",
                  0, kUnit, 30, 3},
        BatchCase{"LastLineWithoutLineEnd", "0\n0\n0.25\n1\n5\n3", 0, kUnit, 5, 3},
        BatchCase{"CountZero", "0\n0\n0.25\n1\n0\n3\n", 0, kUnit, 0, 3},
        // 1.5 matches no verdict (the model's choice 4 neither).
        BatchCase{"ChoiceMatchingNothing", "0\n0\n0.25\n1\n50\n1.5\n", 0, kUnit, 50, 4},
        BatchCase{"ThousandPoints", "0\n0\n0.25\n1\n1000\n3\n", 0, kUnit, 1000, 3},
        BatchCase{"BadRadius",
                  "0\n0\nabc\n1\n10\n3\n",
                  106,
                  {},
                  0,
                  0,
                  "tochki: line 3, the radius of the circle: 'abc' is not a number"},
        BatchCase{"DecimalComma",
                  "5,5\n",
                  106,
                  {},
                  0,
                  0,
                  "tochki: line 1, the x of the circle centre: '5,5' is not a number"},
        BatchCase{"CyrillicAnswer",
                  "0\n0\n0.25\n1\nпять\n",
                  106,
                  {},
                  0,
                  0,
                  "tochki: line 5, the number of points: 'пять' is not a number"},
        BatchCase{"CountInExponentForm",
                  "0\n0\n0.25\n1\n1e3\n3\n",
                  106,
                  {},
                  0,
                  0,
                  "tochki: line 5, the number of points: '1e3' is not a whole number"},
        BatchCase{"BadChoice",
                  "0\n0\n0.25\n1\n10\nx\n",
                  106,
                  {},
                  0,
                  0,
                  "tochki: line 6, the display choice: 'x' is not a number"},
        BatchCase{"Overflow", "0\n0\n0\n1e20\n1000\n3\n", 205},
        BatchCase{"EmptyInput", "", 1, {}, 0, 0, "the x of the circle centre"},
        BatchCase{"OnlyBlankLines", "\n  \r\n\n", 1, {}, 0, 0, "the x of the circle centre"},
        BatchCase{"MissingRadius", "0\n0\n", 1, {}, 0, 0, "the radius"},
        BatchCase{"MissingCountAfterRefusal",
                  "0\n0\n0.25\n1\n5000\n",
                  1,
                  {},
                  0,
                  0,
                  "the number of points"},
        BatchCase{"MissingChoice", "0\n0\n0.25\n1\n10\n\n", 1, {}, 0, 0, "the display choice"}),
    [](const ::testing::TestParamInfo<BatchCase>& c) { return std::string(c.param.name); });

// Standard output that cannot take the listing: told on stderr, exit 1.
TEST(E2eBatchOutput, FullStandardOutputIsAnError) {
  TempFolder f;
  WriteWholeFile(f / "answers", "0\n0\n0.25\n1\n10\n3\n");
  const std::string cmd = std::string("setsid ") + TOCHKI_BINARY + " --batch < " + (f / "answers") +
                          " > /dev/full 2> " + (f / "err");
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadWholeFile(f / "err");
  EXPECT_NE(err.find("standard output"), std::string::npos) << err;
}

// The rows of one page on the terminal, for the same seed and answers.
std::vector<std::string> InteractivePage(const std::vector<std::string>& args,
                                         const std::string& faketime, int count) {
  RunOptions o{.args = args, .faketime = faketime};
  PtyProcess p(o);
  EXPECT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
  p.Type("0\r0\r0.25\r1\r" + std::to_string(count) + "\r");
  EXPECT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
  p.Type("3\r");
  EXPECT_TRUE(p.WaitForRow(count + 4, kPageEnd)) << p.View().Dump();
  std::vector<std::string> rows;
  for (int r = 1; r <= count + 1; ++r) rows.push_back(p.View().RowTrimmed(r));
  p.Type("\r");
  EXPECT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
  return rows;
}

// The lines of `text` with their trailing blanks taken off, as the screen's
// rows are read.
std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

// --seed 944639010 is the seed of the frozen clock 12:34:56.78; the batch
// run lists the rows the terminal shows for the same seed and answers.
TEST(E2eSeed, SeedEqualsFrozenClockAndBatchEqualsTerminal) {
  const std::vector<std::string> frozen = InteractivePage({}, kFrozenClock, 20);
  const std::vector<std::string> seeded =
      InteractivePage({"--seed", std::to_string(kFrozenSeed)}, "", 20);
  EXPECT_EQ(seeded, frozen);
  const std::vector<std::string> hex = InteractivePage({"--seed=0x384E0C22"}, "", 20);
  EXPECT_EQ(hex, frozen);
  const BatchResult b =
      RunBatch({.args = {"--seed", "944639010", "--batch"}, .input = "0\n0\n0.25\n1\n20\n3\n"});
  EXPECT_EQ(TrimmedLines(b.out), frozen);
}

}  // namespace
}  // namespace tochki::test
