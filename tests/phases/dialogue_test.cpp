// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The dialogue's table of answers: each answer fills its own field of the
// run's state, the front end is told before every read which answer it is,
// a count beyond the point table is asked for again, and a bad answer stops
// the run at a location of its own.
#include "phases/dialogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/report_line.h"
#include "support/scripted_io.h"

namespace tochki::test {
namespace {

struct Recorder : FrontEnd {
  void Reading(const AnswerName& answer) override { asked.push_back(answer.number); }
  void List(RunState& /*s*/, Console& /*con*/) override {}
  std::vector<int> asked;
};

struct DialogueRun {
  ScriptedIo io;
  Screen screen{80, 25};
  Console con{screen, io};
  RunState s{};
  Recorder front;
};

TEST(DialogueTest, EachAnswerFillsItsFieldAndRefusedCountsAreAskedAgain) {
  DialogueRun d;
  // 1001 and 70000 (4464 in 16 bits) exceed the table; 65556 keeps 20.
  d.io.Type("7\r-2\r3\r5\r1001\r70000\r65556\r");
  Dialogue(d.s, d.con, d.front);
  EXPECT_EQ(Compare(d.s.Xc, Real::FromInt(7)), 0);
  EXPECT_EQ(Compare(d.s.Yc, Real::FromInt(-2)), 0);
  EXPECT_EQ(Compare(d.s.Rc, Real::FromInt(3)), 0);
  EXPECT_EQ(Compare(d.s.a, Real::FromInt(5)), 0);
  EXPECT_EQ(d.s.max, 20);
  EXPECT_EQ(d.front.asked, (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_EQ(d.io.KeysLeft(), 0);
}

TEST(DialogueTest, TheCountAtTheTableSizeIsTaken) {
  DialogueRun d;
  d.io.Type("0\r0\r0\r0\r1000\r");
  Dialogue(d.s, d.con, d.front);
  EXPECT_EQ(d.s.max, PointTable::kSize);
  EXPECT_EQ(d.front.asked, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A bad answer at each of the five: stop 106, each at its own location.
TEST(DialogueTest, EachBadAnswerStopsWith106AtALocationOfItsOwn) {
  const std::vector<std::string> good = {"1\r", "2\r", "3\r", "4\r"};
  std::set<std::string> locations;
  for (size_t bad = 0; bad <= good.size(); ++bad) {
    const ChildResult r = RunInChild([&] {
      DialogueRun d;
      for (size_t k = 0; k < bad; ++k) d.io.Type(good[k]);
      d.io.Type("5,5\r");
      Dialogue(d.s, d.con, d.front);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 106) << "answer " << bad + 1;
    const std::string at = ReportLocation(r.out, 106);
    EXPECT_FALSE(at.empty()) << r.out;
    locations.insert(at);
  }
  EXPECT_EQ(locations.size(), 5u);
}

}  // namespace
}  // namespace tochki::test
