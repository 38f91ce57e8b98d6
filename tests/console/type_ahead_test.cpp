// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The type-ahead against a clock of the test's own: when an open sequence
// ends (the escape wait, the UTF-8 wait, a caller that comes late, a wait
// cut short, a wait that ran its course under a clock that never moves),
// and what a paste of any length keeps: the same line as the line editor
// given every key, in a bounded room.
#include "console/type_ahead.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/screen.h"

namespace tochki::test {
namespace {

constexpr int64_t kMs = 1000;  // the clock counts microseconds

std::vector<int> TakeAll(TypeAhead& t) {
  std::vector<int> keys;
  while (!t.Empty()) keys.push_back(t.Take());
  return keys;
}

void Feed(TypeAhead& t, const std::string& bytes, int64_t now_us) {
  t.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), now_us);
}

// One step of a terminal's life: bytes read at a moment, a look that found
// nothing to read at that moment (Quiet: a break poll, or a wait that a
// signal cut short), or a wait for the next byte that ran its course with
// none (TimedOut).
struct Step {
  int64_t at_ms;
  std::string bytes;  // empty: nothing came
  bool timed_out = false;
};

// A wait that ran its course at `at_ms`.
Step Waited(int64_t at_ms) {
  return {at_ms, "", true};
}

// The moment a clock that never moves always reads (faketime's frozen one,
// in milliseconds): whatever is fed or waited, it says no time has passed.
constexpr int64_t kFrozenMs = 1767270896780;

struct TimingCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<int> keys;  // all the keys taken after the last step
};
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

const TimingCase kTimingCases[] = {
    {"LoneEscAfterItsWait", {{0, "\x1b"}, {49, ""}, {50, ""}}, {27}},
    {"LoneEscNotBeforeItsWait", {{0, "\x1b"}, {49, ""}}, {}},
    {"SequenceWithinTheWait", {{0, "\x1b["}, {30, "1;5"}, {70, "A"}}, {0}},
    // The wait counts from the last byte, not from the ESC.
    {"WaitCountsFromTheLastByte", {{0, "\x1b["}, {40, "1"}, {80, ""}, {85, "~"}}, {0}},
    // The caller came late (the machine was busy, the run was stopped):
    // bytes that were there all along still complete the sequence.
    {"CallerLateTakesTheRest", {{0, "\x1b[1;5"}, {900, "A"}}, {0}},
    // A wait cut short (a signal) ends nothing; the next byte is Alt+x.
    {"WaitCutShortEndsNothing", {{0, "\x1b"}, {10, ""}, {20, "x"}}, {0}},
    // A wait that ran its course ends the sequence, even where the clock
    // says no time has passed: a clock that never moves.
    {"FrozenClockLoneEscAfterItsWait", {{kFrozenMs, "\x1b"}, Waited(kFrozenMs)}, {27}},
    // The README's session under its frozen clock: 99, Esc, then 5.
    {"FrozenClockEscThenDigitAreTwoKeys",
     {{kFrozenMs, "99"}, {kFrozenMs, "\x1b"}, Waited(kFrozenMs), {kFrozenMs, "5"}},
     {'9', '9', 27, '5'}},
    // Only a wait ends it there: a look without one (a break poll) does not.
    {"FrozenClockLookWithoutAWaitEndsNothing",
     {{kFrozenMs, "\x1b"}, {kFrozenMs, ""}, {kFrozenMs, "5"}},
     {0}},
    {"FrozenClockUtf8BytesStillJoined",
     {{kFrozenMs, "\xd0"}, {kFrozenMs, ""}, {kFrozenMs, "\x96"}},
     {0x86}},
    {"FrozenClockUtf8LeadAloneEndsAfterItsWait",
     {{kFrozenMs, "\xd0"}, Waited(kFrozenMs), {kFrozenMs, "5"}},
     {0, '5'}},
    {"WaitWithNothingOpenEndsNothing", {{0, "7"}, Waited(0), {0, "8"}}, {'7', '8'}},
    {"EscThenDigitLaterAreTwoKeys", {{0, "\x1b"}, {100, ""}, {100, "7"}}, {27, '7'}},
    // A UTF-8 character on a slow link: its bytes far apart, never cut by
    // the escape wait.
    {"Utf8BytesFarApart", {{0, "\xd0"}, {50, ""}, {1500, ""}, {1999, "\x96"}}, {0x86}},
    {"Utf8ThreeBytesFarApart",
     {{0, "\xe2"}, {900, ""}, {1000, "\x95"}, {2900, ""}, {2990, "\x90"}},
     {0xCD}},
    {"Utf8LeadAloneEndsAfterItsWait", {{0, "\xd0"}, {1999, ""}, {2000, ""}}, {0}},
    {"AltThenUtf8Waits", {{0, "\x1b\xd0"}, {300, ""}, {400, "\x96"}}, {0}},
    {"AfterUtf8TheEscapeWaitAgain", {{0, "\xd0\x96\x1b"}, {50, ""}}, {0x86, 27}},
};

class TypeAheadTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TypeAheadTiming, EndsASequenceOnlyOnceItsWaitIsOver) {
  TypeAhead t;
  for (const Step& s : GetParam().steps) {
    if (s.timed_out) {
      t.TimedOut();
    } else if (s.bytes.empty()) {
      t.Quiet(s.at_ms * kMs);
    } else {
      Feed(t, s.bytes, s.at_ms * kMs);
    }
  }
  EXPECT_EQ(TakeAll(t), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeAheadTiming, ::testing::ValuesIn(kTimingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& c) {
                           return std::string(c.param.name);
                         });

// What the caller is told to wait: nothing open, then the time left of the
// escape wait or of the UTF-8 wait, then 0; and the waits are the caller's
// to set.
TEST(TypeAhead, WaitLeftFollowsTheClock) {
  TypeAhead t;
  EXPECT_EQ(t.WaitLeftUs(0), -1);
  Feed(t, "\x1b", 1000 * kMs);
  EXPECT_EQ(t.WaitLeftUs(1000 * kMs), KeyDecoder::kEscapeWaitMs * kMs);
  EXPECT_EQ(t.WaitLeftUs(1030 * kMs), (KeyDecoder::kEscapeWaitMs - 30) * kMs);
  EXPECT_EQ(t.WaitLeftUs(5000 * kMs), 0);
  Feed(t, "\xd0", 5000 * kMs);  // Alt, then a UTF-8 lead byte
  EXPECT_EQ(t.WaitLeftUs(5000 * kMs), KeyDecoder::kUtf8WaitMs * kMs);
  Feed(t, "\x96", 5001 * kMs);
  EXPECT_EQ(t.WaitLeftUs(5001 * kMs), -1);

  TypeAhead quick({.escape_ms = 5, .utf8_ms = 7});
  Feed(quick, "\x1b", 0);
  quick.Quiet(4 * kMs);
  EXPECT_TRUE(quick.Empty());
  quick.Quiet(5 * kMs);
  EXPECT_EQ(TakeAll(quick), std::vector<int>{27});
  Feed(quick, "\xd0", 10 * kMs);
  EXPECT_EQ(quick.WaitLeftUs(10 * kMs), 7 * kMs);
}

TEST(TypeAhead, CtrlCIsNotedOnceNeverKept) {
  TypeAhead t;
  Feed(t,
       "1\x03"
       "2\x03",
       0);
  EXPECT_TRUE(t.BreakNoted());
  EXPECT_TRUE(t.TakeBreak());
  EXPECT_FALSE(t.TakeBreak());
  EXPECT_EQ(TakeAll(t), (std::vector<int>{'1', '2'}));
  Feed(t, "\x1b[", 0);
  t.Clear();
  Feed(t, "A", 0);  // after a clear no sequence is open
  EXPECT_EQ(TakeAll(t), std::vector<int>{'A'});
}

// The keys a console gives its line editor, one line after another; the
// screen and the line buffer they leave.
struct Edited {
  Screen screen{80, 25};
  LineBuffer line;
  LineEditor editor{line, screen};
  Edited() { editor.Begin(); }
  void Key(uint8_t code) {
    if (editor.Key(code)) editor.Begin();
  }
};

bool SameScreen(const Screen& a, const Screen& b) {
  for (int r = 1; r <= a.Rows(); ++r)
    if (a.RowBytes(r) != b.RowBytes(r)) return false;
  return a.Cursor() == b.Cursor();
}

// Random pastes, long runs of printable bytes among the keys that shorten,
// end or recall a line and the ones the editor ignores: the line editor
// given what the type-ahead kept ends exactly as given every key, the paste
// read in one piece or in many.
TEST(TypeAhead, KeepsWhatTheLineEditorUsesOfAnyPaste) {
  std::mt19937 rng(20261226);
  const std::string others = "\r\x7f\x13\x1b\x01\x04\x06\t\x1a";
  for (int round = 0; round < 300; ++round) {
    std::string paste;
    const int pieces = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < pieces; ++k) {
      paste.append(rng() % 400, static_cast<char>('a' + rng() % 26));
      paste += "\xd0\x96";  // a code page 866 letter, printable too
      paste.append(1 + rng() % 3, others[rng() % others.size()]);
    }
    Edited every, kept;
    TypeAhead t;
    const size_t piece = round % 2 ? 700 : paste.size();
    for (size_t at = 0; at < paste.size();) {
      const size_t n = std::min<size_t>(1 + rng() % piece, paste.size() - at);
      Feed(t, paste.substr(at, n), 0);
      at += n;
      while (!t.Empty()) kept.Key(t.Take());
    }
    t.Quiet(KeyDecoder::kEscapeWaitMs * kMs);  // a lone Esc at the end
    while (!t.Empty()) kept.Key(t.Take());
    KeyDecoder d;
    for (char b : paste)
      for (KeyEvent e : d.Feed(static_cast<uint8_t>(b))) every.Key(e.code);
    for (KeyEvent e : d.Quiet()) every.Key(e.code);
    ASSERT_TRUE(SameScreen(every.screen, kept.screen)) << "round " << round;
    ASSERT_EQ(every.line.bytes, kept.line.bytes) << "round " << round;
    ASSERT_EQ(every.editor.Typed(), kept.editor.Typed()) << "round " << round;
  }
}

// A paste of one long line keeps its first 126 bytes and its Enter, however
// long it is; lines that are all of use fill the room, and then the caller
// is told to leave the rest where it is.
TEST(TypeAhead, RoomIsBounded) {
  TypeAhead t;
  const std::string chunk(1 << 16, 'x');
  for (int k = 0; k < 256; ++k) Feed(t, chunk, 0);  // 16 MiB
  Feed(t, "\r", 0);
  EXPECT_EQ(t.Size(), static_cast<size_t>(LineBuffer::kMaxTyped) + 1);
  EXPECT_TRUE(t.HasRoom());
  TypeAhead lines;
  while (lines.HasRoom()) Feed(lines, "12\r", 0);
  EXPECT_GE(lines.Size(), TypeAhead::kMaxKeys);
  EXPECT_LT(lines.Size(), TypeAhead::kMaxKeys + 3);
}

}  // namespace
}  // namespace tochki::test
