// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Whatever the keyboard sends: long input, every byte value, sequences cut
// by a pause, malformed UTF-8. The program neither crashes nor leaves the
// terminal raw, and every byte ends up where the key table puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "batch_process.h"
#include "pty_process.h"
#include "run_model.h"
#include "screen_check.h"

namespace tochki::test {
namespace {

void ExpectEnd(PtyProcess& p, int code) {
  ASSERT_TRUE(p.WaitExit()) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, code);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// The first row that starts with the text, its trailing blanks cut as the
// row's are; 0 if none does.
int RowStartingWith(const TermView& v, std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (int r = 1; r <= v.Rows(); ++r)
    if (v.RowTrimmed(r).starts_with(text)) return r;
  return 0;
}

// Bytes 0..255 in order, but Ctrl-C. LF and CR complete two empty lines;
// the printable ASCII is echoed, DEL takes back the "~", the control bytes,
// ESC + FS and the bytes 128..255 (none of them well-formed UTF-8 in this
// order) are ignored. The line's first word is no number.
TEST(E2eRobustness, EveryByteValue) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != 3) all += static_cast<char>(b);
  p.Type(all);
  p.Type("\r");
  ExpectEnd(p, 106);
  std::string printable;
  for (int c = 32; c < 126; ++c) printable += static_cast<char>(c);
  EXPECT_TRUE(ScreenIs(
      p.View(), {kHeading, kPromptX, "", printable.substr(0, 80), printable.substr(80)}, {1, 6}));
}

// Ten thousand random bytes (no Ctrl-C, no line end) in one go, then a
// control byte that ends whatever sequence is open, Ctrl-A to erase the line
// and a real answer: the dialogue goes on, and the run to its normal end.
TEST(E2eRobustness, TenThousandRandomBytes) {
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  std::mt19937 rng(20260101);
  std::string noise;
  while (noise.size() < 10000) {
    char b = static_cast<char>(rng() & 255);
    if (b != 3 && b != 10 && b != 13) noise += b;
  }
  p.Type(noise);
  p.Type(
      "\x18\x01"
      "5\r");
  p.Type("1\r2\r3\r");
  ASSERT_TRUE(p.WaitFor([](const TermView& v) {
    return RowStartingWith(v, kPromptN) > 0 && v.Cursor().col == 45;
  })) << p.View().Dump();
  const int row = RowStartingWith(p.View(), kPromptN);
  ASSERT_GE(row, 5);
  EXPECT_EQ(p.View().RowTrimmed(row - 4), "5");
  EXPECT_EQ(p.View().RowTrimmed(row - 3), kPromptY + "1");
  EXPECT_EQ(p.View().RowTrimmed(row - 1), kPromptA + "3");
  // No points: the menu, the choice, and the end.
  p.Type("0\r");
  ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
  p.Type("3\r");
  ExpectEnd(p, 0);
  std::vector<std::string> menu(std::begin(kMenuLines), std::end(kMenuLines));
  menu.push_back("3");
  EXPECT_TRUE(ScreenIs(p.View(), menu, {1, 8}));
}

// A pause in the middle of a sequence ends it: an escape sequence becomes
// one key without a character, a lone ESC the Esc key, a UTF-8 character
// cut for longer than its own, longer wait nothing; what follows is read as
// keys of its own. Malformed and foreign UTF-8 is ignored, Cyrillic is
// echoed. The pauses are on the program's clock, which is the test's.
TEST(E2eRobustness, CutSequencesAndMalformedUtf8) {
  PtyProcess p({.test_clock = true});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20)));
  const auto quiet = 200ms;    // well beyond the escape wait
  const auto utf8_quiet = 3s;  // beyond a UTF-8 character's wait
  ASSERT_TRUE(p.TypeAndWaitRead("1\x1b[1;"));
  p.AdvanceClock(quiet);
  ASSERT_TRUE(p.WaitClockSeen());
  p.Type("2\r");
  ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, 20)));
  ASSERT_TRUE(p.TypeAndWaitRead("3\xd0"));
  p.AdvanceClock(utf8_quiet);
  ASSERT_TRUE(p.WaitClockSeen());
  p.Type(
      "\x96"
      "4\r");
  ASSERT_TRUE(p.WaitForRow(4, kPromptR.substr(0, 20)));
  ASSERT_TRUE(p.TypeAndWaitRead("77\x1b"));
  ASSERT_TRUE(p.WaitForCursor(23, 4));
  p.AdvanceClock(quiet);
  ASSERT_TRUE(p.WaitForCursor(21, 4));
  p.Type("5\r");
  ASSERT_TRUE(p.WaitForRow(5, kPromptA.substr(0, 20)));
  p.Type(
      "\xff"
      "6\xe2\x82\xac\xc3"
      "7\xed\xa0\x80\xf4\x90\x80\x80"
      "8 \xd0\x96\r");
  ASSERT_TRUE(p.WaitForRow(6, kPromptN.substr(0, 20)));
  p.Type(
      "1\xe2\x82\xac"
      "0");
  ASSERT_TRUE(p.WaitForCursor(47, 6));
  EXPECT_TRUE(ScreenIs(p.View(),
                       {kHeading, kPromptX + "12", kPromptY + "34", kPromptR + "5",
                        kPromptA + "678 Ж", kPromptN + "10"},
                       {47, 6}));
  // The count read 10: every point listed takes one page of ten rows.
  p.Type("\r");
  ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
  p.Type("3\r");
  ASSERT_TRUE(p.WaitForRow(14, kPageEnd)) << p.View().Dump();
  EXPECT_TRUE(p.View().RowTrimmed(11).starts_with("   10 "));
  p.Type("\r");
  ExpectEnd(p, 0);
}

// Out of descriptors (a --csv's folder takes the last one the limit leaves)
// the terminal is there all the same: the message names the limit's
// error, not a missing terminal, and nothing is touched.
//
// Not under UndefinedBehaviorSanitizer: its check of a polymorphic object's
// type reads the vtable through a pipe of its own, which the limit leaves no
// room for, so it reports the object as invalid (and cannot symbolise a
// suppression either). The normal and both release builds run it.
TEST(E2eRobustness, OutOfDescriptorsSaysSo) {
  if (std::getenv("UBSAN_OPTIONS") != nullptr) {
    GTEST_SKIP() << "the sanitizer's type check needs descriptors the limit takes away";
  }
  TempFolder f;
  PtyProcess p({.args = {"--csv", f / "p.csv"},
                .wrapper = {"/bin/sh", "-c", "ulimit -n 5; exec \"$0\" \"$@\""}});
  ExpectEnd(p, 1);
  EXPECT_EQ(p.StderrBytes(), "tochki: cannot open /dev/tty: Too many open files\n");
  EXPECT_EQ(f.Entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tochki::test
