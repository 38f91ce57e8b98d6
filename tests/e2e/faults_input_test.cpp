// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Input from a real terminal at its worst: a paste of ten thousand bytes
// (also before the program set raw mode), a whole run's answers at once,
// every byte value and the common escape sequences, whole and cut in two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "faults_support.h"
#include "support/report_line.h"

namespace tochki::test {
namespace {

// The key decoder's wait after a lone ESC, on the program's clock.
constexpr auto kEscapeWait = 50ms;

// The process has stopped (its state in /proc is T).
bool WaitStopped(PtyProcess& p) {
  for (int k = 0; k < 10000; ++k) {
    std::ifstream in("/proc/" + std::to_string(p.Pid()) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t name_end = stat.rfind(')');
    if (name_end != std::string::npos && stat.substr(name_end + 1, 3) == " T ") return true;
    p.Pause(1ms);
  }
  return false;
}

// ---- a paste of ten thousand bytes ----------------------------------------

struct PasteCase {
  const char* name;
  bool before_start;  // typed while the terminal is still in its normal mode
};
void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultPaste : public ::testing::TestWithParam<PasteCase> {};

// Five lines of 2000 bytes: each read takes its own line, shows and keeps
// only the line's first 126 bytes, and the count's line ("x ...") stops the
// run with 106 on the dialogue's screen.
TEST_P(FaultPaste, TenThousandBytesEachReadItsOwnLine) {
  const std::string firsts[] = {"1", "2", "3", "4", "x"};
  std::string paste;
  std::vector<std::string> shown;
  for (const std::string& first : firsts) {
    std::string line = first + " ";
    for (int k = 0; line.size() < 1999; ++k)
      line += static_cast<char>('a' + (k * 7 + first[0]) % 26);
    shown.push_back(line.substr(0, 126));
    paste += line + "\r";
  }
  ASSERT_EQ(paste.size(), 10000u);
  RunOptions o;
  if (GetParam().before_start) o.typed_ahead = paste;
  PtyProcess p(o);
  if (!GetParam().before_start) {
    ASSERT_TRUE(WaitFirstPrompt(p));
    p.Type(paste);
  }
  ASSERT_TRUE(p.WaitExit(10s)) << p.View().Dump();
  EXPECT_EQ(p.Status().code, 106);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  ScreenModel m(80, 25);
  m.WriteLine(kHeading);
  const std::string prompts[] = {kPromptX, kPromptY, kPromptR, kPromptA, kPromptN};
  for (size_t k = 0; k < 5; ++k) {
    m.Put(prompts[k]);
    m.TypeLine(shown[k]);
  }
  EXPECT_TRUE(ScreenIs(p.View(), m));
  EXPECT_TRUE(IsReport(p.StdoutBytes(), 106));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultPaste,
                         ::testing::Values(PasteCase{"AfterStart", false},
                                           PasteCase{"BeforeRawMode", true}),
                         [](const ::testing::TestParamInfo<PasteCase>& c) {
                           return std::string(c.param.name);
                         });

// ---- a whole run's answers at once -------------------------------------------

// Typed one answer at a time, each pause's screen checked before its Enter:
// every screen right, however the run is paced.
TEST(FaultTypeAhead, PacedRunShowsEveryPauseAndEndsRight) {
  const WholeRun& run = TheRun();
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  const std::string prompts[] = {kPromptX, kPromptY, kPromptR, kPromptA, kPromptN};
  for (size_t k = 0; k < 5; ++k) {
    ASSERT_TRUE(p.WaitFor([&](const TermView& v) {
      return v.RowTrimmed(static_cast<int>(k) + 2) + " " == prompts[k];
    })) << p.View().Dump();
    p.Type(run.answers[k] + "\r");
  }
  ASSERT_TRUE(Shows(p, run.menu));
  p.Type("3\r");
  for (int page = 1; page <= WholeRun::kPages; ++page) {
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
    p.Type("\r");
  }
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), run.end));
}

// Every answer of the run, every pause's included, typed before the program
// started: it never waits, and still ends on the listing's last screen.
TEST(FaultTypeAhead, RunTypedBeforeStartFinishesWithTheRightListing) {
  PtyProcess p(FrozenClock({.typed_ahead = WholeRun::Script()}));
  ASSERT_TRUE(p.WaitExit()) << p.View().Dump();
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_TRUE(ScreenIs(p.View(), TheRun().end));
}

// ---- every byte value, escape sequences, cut in two ---------------------------
//
// Each case is typed at the count prompt, with an answer above 1000, so the
// count is asked again and the next case follows on the next row. A byte
// lost from the answer would leave a count of at most 1000 (the run goes on
// to the menu); a byte or a piece of a sequence taken as a character would
// show in the echo and, but for the printable cases, make the count
// unreadable (106).

enum class Effect {
  kNone,       // ignored: the line is the answer
  kCharacter,  // echoed and stored: typed after the answer and a blank
  kEnter,      // an empty line first: the read waits, the answer on the next row
  kLoneEsc,    // Esc with nothing after it: erases the line
  kRecallOne,  // Ctrl-D: the first byte of the previous line, then the answer
  kRecallAll,  // Ctrl-F: the whole previous line, then the answer
};

struct KeyCase {
  std::string name;
  std::string bytes;
  Effect effect = Effect::kNone;
  std::string glyph = "";  // kCharacter: what the terminal shows
};

// Runs the cases one after the other in one program, each whole and, when
// `splits`, also cut in two at every byte (the two pieces written a moment
// apart). The program's clock is the test's and stands still, so however
// long the machine holds the test up between the pieces, they come within
// the escape wait; the lone Esc's wait is ended by moving the clock on.
class KeyTableRun {
 public:
  KeyTableRun() { Start(); }

  void Run(const KeyCase& c, bool splits) {
    for (size_t cut = 0; cut < (splits ? c.bytes.size() : 1); ++cut) {
      if (::testing::Test::HasFatalFailure() || failed_) return;
      if (One(c, cut)) continue;
      failed_ = true;
      ADD_FAILURE() << c.name << " cut after byte " << cut << ": want the rows ending\n"
                    << want_.front() << "\n"
                    << p_->View().Dump();
      return;
    }
  }

  // The run ends normally: a count of 0, the menu, any choice.
  void Finish() {
    if (failed_) return;
    p_->Type("0\r");
    EXPECT_TRUE(p_->WaitForRow(6, kMenuLines[5])) << p_->View().Dump();
    p_->Type("3\r");
    ASSERT_TRUE(p_->WaitExit());
    EXPECT_EQ(p_->Status().code, 0);
    EXPECT_TRUE(SameTermios(p_->TermiosBefore(), p_->TermiosNow()));
  }

 private:
  // A run at the count prompt, the previous line "1".
  void Start() {
    p_ = std::make_unique<PtyProcess>(RunOptions{.test_clock = true});
    EXPECT_TRUE(WaitFirstPrompt(*p_));
    p_->Type("0\r0\r0.25\r1\r");
    prev_ = "1";
  }

  // The next answer: above 1000 once any recalled bytes come in front.
  std::string Answer(const std::string& before) {
    for (;;) {
      std::string a = std::to_string(next_++);
      std::string token = (before + a).substr(0, (before + a).find(' '));
      if (std::stoll(token) % 65536 > 1000) return a;
    }
  }

  // True when the terminal shows what the case must give.
  bool One(const KeyCase& c, size_t cut) {
    PtyProcess& p = *p_;
    const std::string bytes = c.bytes;
    const std::string first = bytes.substr(0, cut), rest = bytes.substr(cut);
    std::string line;
    std::vector<std::string> rows;
    auto type = [&](const std::string& a, const std::string& b) {
      p.Type(a);
      if (cut > 0) p.Pause(3ms);
      p.Type(b);
    };
    switch (c.effect) {
      case Effect::kNone:
      case Effect::kEnter: {
        const std::string a = Answer("");
        type(first, rest + a + "\r");
        line = a;
        if (c.effect == Effect::kEnter) rows.push_back(kPromptN);
        rows.push_back(c.effect == Effect::kEnter ? a : kPromptN + a);
        break;
      }
      case Effect::kCharacter: {
        const std::string a = Answer("");
        type(a + " " + first, rest + "\r");
        line = a + " " + c.glyph;
        rows.push_back(kPromptN + line);
        break;
      }
      case Effect::kLoneEsc: {
        // A digit first, so the Esc has something to erase that shows.
        const std::string a = Answer("");
        p.Type("7");
        if (!p.WaitFor([](const TermView& v) { return v.Cursor().col == 46; })) return false;
        if (!p.TypeAndWaitRead(bytes)) return false;
        p.AdvanceClock(kEscapeWait);
        if (!p.WaitFor([](const TermView& v) { return v.Cursor().col == 45; })) return false;
        p.Type(a + "\r");
        line = a;
        rows.push_back(kPromptN + a);
        break;
      }
      case Effect::kRecallOne:
      case Effect::kRecallAll: {
        const std::string recalled = c.effect == Effect::kRecallOne ? prev_.substr(0, 1) : prev_;
        const std::string a = Answer(recalled);
        type(first, rest + a + "\r");
        line = recalled + a;
        rows.push_back(kPromptN + line);
        break;
      }
    }
    rows.push_back(kPromptN);
    want_ = rows;
    const bool shown = p.WaitFor([&](const TermView& v) {
      const CursorPos cur = v.Cursor();
      if (cur.col != 45 || cur.row < static_cast<int>(rows.size())) return false;
      for (size_t k = 0; k < rows.size(); ++k) {
        std::string want = rows[k];
        while (!want.empty() && want.back() == ' ') want.pop_back();
        if (v.RowTrimmed(cur.row - static_cast<int>(rows.size() - 1 - k)) != want) return false;
      }
      return true;
    });
    prev_ = line;
    return shown;
  }

  std::unique_ptr<PtyProcess> p_;
  int next_ = 1001;
  std::string prev_;  // the previous line, as shown
  std::vector<std::string> want_;
  bool failed_ = false;
};

// Bytes 0 to 255 (all but Ctrl-C, which ends the run) and a few UTF-8
// characters, each followed by an answer.
TEST(FaultKeys, EveryByteValueDoesWhatTheKeyTableSays) {
  std::vector<KeyCase> cases;
  for (int b = 0; b < 256; ++b) {
    if (b == 3) continue;
    KeyCase c{"byte " + std::to_string(b), std::string(1, static_cast<char>(b))};
    if (b == 10 || b == 13) {
      c.effect = Effect::kEnter;
    } else if (b == 27) {
      c.effect = Effect::kLoneEsc;
    } else if (b == 4) {
      c.effect = Effect::kRecallOne;
    } else if (b == 6) {
      c.effect = Effect::kRecallAll;
    } else if (b >= 32 && b < 127) {
      c.effect = Effect::kCharacter;
      c.glyph = c.bytes;
    }
    cases.push_back(c);
  }
  // Code page 866 characters are echoed; others and malformed UTF-8 are not.
  for (const char* ch : {"Ж", "ё", "№", "█", "░", "═"})
    cases.push_back({std::string("character ") + ch, ch, Effect::kCharacter, ch});
  for (const char* ch : {"€", "é", "😀", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
    cases.push_back({"no character " + testing::PrintToString(std::string(ch)), ch});
  KeyTableRun run;
  for (const KeyCase& c : cases) run.Run(c, c.bytes.size() > 1);
  run.Finish();
}

// The escape sequences terminals send for cursor, editing and function keys
// (CSI and SS3 forms, with modifiers), the Linux console's function keys,
// bracketed-paste markers, focus and mouse reports, Alt with a key: each is
// one key without a character, whole or cut anywhere.
TEST(FaultKeys, EscapeSequencesWholeAndCutAnywhereAreOneKey) {
  const char* sequences[] = {
      "\x1b[A",     "\x1b[B",       "\x1b[C",    "\x1b[D",    "\x1bOA",     "\x1bOB",
      "\x1bOC",     "\x1bOD",       "\x1b[H",    "\x1b[F",    "\x1bOH",     "\x1bOF",
      "\x1b[1~",    "\x1b[4~",      "\x1b[7~",   "\x1b[8~",   "\x1b[2~",    "\x1b[3~",
      "\x1b[5~",    "\x1b[6~",      "\x1bOP",    "\x1bOQ",    "\x1bOR",     "\x1bOS",
      "\x1b[11~",   "\x1b[15~",     "\x1b[17~",  "\x1b[24~",  "\x1b[[A",    "\x1b[[E",
      "\x1b[1;5A",  "\x1b[1;2P",    "\x1b[1;3C", "\x1b[3;5~", "\x1b[15;2~", "\x1bO2P",
      "\x1b[Z",     "\x1b[200~",    "\x1b[201~", "\x1b[I",    "\x1b[O",     "\x1b[<0;12;5M",
      "\x1bx",
      "\x1b\x35",  // ESC then '5' (Alt+5)
      "\x1b\x1b[A", "\x1b\xd0\x96", "\x1b\x1b",  "\x1b\t",
  };
  KeyTableRun run;
  for (const char* s : sequences) run.Run({testing::PrintToString(std::string(s)), s}, true);
  run.Finish();
}

// Esc alone acts once its short wait is over, with no further key; Esc and
// a digit typed 100 ms apart are two keys (the line erased, then the digit).
// The program's clock is the test's: it moves only when the test says.
TEST(FaultKeys, EscAloneActsAfterItsWaitAndEscThenDigitLaterAreTwoKeys) {
  PtyProcess p({.test_clock = true});
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("55");
  ASSERT_TRUE(p.WaitForCursor(25, 2));
  ASSERT_TRUE(p.TypeAndWaitRead("\x1b"));
  p.AdvanceClock(kEscapeWait);
  ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.View().Dump();
  ASSERT_TRUE(p.TypeAndWaitRead("66\x1b"));
  ASSERT_TRUE(p.WaitForCursor(25, 2));
  p.AdvanceClock(100ms);
  ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.View().Dump();
  p.Type("7\r");
  ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, 20)));
  EXPECT_EQ(p.View().RowTrimmed(2), kPromptX + "7");
}

// A sequence the program has started to read, the program then stopped
// from outside while the rest of it arrives: continued long after the escape
// wait (its clock moved on by a second meanwhile), it still finds the rest
// there and reads one key, not a cut.
TEST(FaultKeys, SequenceWhoseRestCameWhileStoppedIsOneKey) {
  PtyProcess p({.test_clock = true});
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("1");
  ASSERT_TRUE(p.WaitForCursor(24, 2));
  ASSERT_TRUE(p.TypeAndWaitRead("\x1b[1;5"));
  p.Signal(SIGSTOP);
  ASSERT_TRUE(WaitStopped(p));
  p.AdvanceClock(1s);
  p.Type("A2\r");
  p.Signal(SIGCONT);
  ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, 20))) << p.View().Dump();
  EXPECT_EQ(p.View().RowTrimmed(2), kPromptX + "12");
}

// ---- a slow link ---------------------------------------------------------------

// The bytes of UTF-8 characters far more than the escape wait apart (a
// slow link): each character is still read whole, the code page 866 ones
// echoed. The pauses are real and on the program's clock both.
TEST(FaultSlowLink, Utf8CharacterWhoseBytesComeFarApartIsRead) {
  PtyProcess p({.test_clock = true});
  ASSERT_TRUE(WaitFirstPrompt(p));
  const std::vector<std::vector<std::string>> characters = {{"\xd0", "\x96"},
                                                            {"\xe2", "\x96", "\x88"}};
  p.Type("5");
  for (const auto& pieces : characters) {
    for (size_t k = 0; k < pieces.size(); ++k) {
      ASSERT_TRUE(p.TypeAndWaitRead(pieces[k]));
      if (k + 1 == pieces.size()) break;
      p.Pause(200ms);
      p.AdvanceClock(1500ms);
    }
  }
  ASSERT_TRUE(p.WaitForCursor(26, 2)) << p.View().Dump();
  EXPECT_EQ(p.View().RowTrimmed(2), kPromptX + "5Ж█");
}

// The same under the frozen clock the README runs with, where the monotonic
// clock stands still too: the waits are the system's, a character's bytes
// 300 ms apart (well beyond the escape wait, within a character's) are still
// one character, and an Alt key typed as one write stays one key.
TEST(FaultSlowLink, Utf8CharacterWhoseBytesComeApartIsReadUnderAFrozenClock) {
  PtyProcess p(FrozenClock());
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("5");
  for (const std::vector<std::string>& pieces :
       {std::vector<std::string>{"\xd0", "\x96"}, std::vector<std::string>{"\xe2", "\x96\x88"}}) {
    ASSERT_TRUE(p.TypeAndWaitRead(pieces[0]));
    p.Pause(300ms);
    p.Type(pieces[1]);
  }
  p.Type(
      "\x1b"
      "5");
  p.Type("6");
  ASSERT_TRUE(p.WaitForCursor(27, 2)) << p.View().Dump();
  EXPECT_EQ(p.View().RowTrimmed(2), kPromptX + "5Ж█6");
}

// ---- a paste far larger than a line ----------------------------------------------

// 64 MiB pasted at a prompt, with an Enter at its end: the line keeps its
// first 126 bytes as ever (the answer is then unreadable: 106), and the
// program never holds the paste: it runs with 48 MiB of address space.
TEST(FaultLongPaste, SixtyFourMegabytesAtAPromptInBoundedMemory) {
  RunOptions o;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer's own maps need far more than any such limit, so
  // there only what is kept is checked, of a paste of 8 MiB.
  const int mebibytes = 8;
#else
  const int mebibytes = 64;
  o.limits = {{RLIMIT_AS, 48u << 20}};
#endif
  PtyProcess p(o);
  ASSERT_TRUE(WaitFirstPrompt(p));
  const std::string mib(1 << 20, 'x');
  for (int k = 0; k < mebibytes && p.Status().code < 0 && p.Status().signal == 0; ++k) p.Type(mib);
  p.Type("\r");
  ASSERT_TRUE(p.WaitExit(60s)) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 106);
  ScreenModel m(80, 25);
  m.WriteLine(kHeading);
  m.Put(kPromptX);
  m.TypeLine(std::string(126, 'x'));
  EXPECT_TRUE(ScreenIs(p.View(), m));
  EXPECT_TRUE(IsReport(p.StdoutBytes(), 106));
}

}  // namespace
}  // namespace tochki::test
