// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What a whole run must show, worked out without the program: the points from
// the classification model of the region tests (MPFR at 40 bits, the
// generator as integer arithmetic), the rows formatted from the exact decimal
// value of each coordinate, and the screen as the console's rules make it
// (support/screen_model.h).
#pragma once

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pty_process.h"
#include "screen_check.h"
#include "support/classify_reference.h"
#include "support/screen_model.h"
#include "support/screen_texts.h"

namespace tochki::test {

// The frozen clock of these tests and the seed it gives: the local time of
// day 12:34:56.78, low 16 bits hour * 256 + minute, high 16 bits second *
// 256 + hundredths.
inline const std::string kFrozenClock = "2026-01-01 12:34:56.78";
inline constexpr uint32_t kFrozenSeed = ((56u * 256u + 78u) << 16) | (12u * 256u + 34u);

// The Real nearest to a typed decimal (40 significant bits, ties to even),
// as a double, which holds it exactly.
inline double TypedReal(const std::string& text) {
  mpfr_t v;
  mpfr_init2(v, 40);
  mpfr_set_str(v, text.c_str(), 10, MPFR_RNDN);
  const double d = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return d;
}

struct Inputs {
  std::string Xc, Yc, Rc, a;  // as typed
};

inline RefRun ModelRun(const Inputs& in, int count) {
  const RefInputs ref{TypedReal(in.Xc), TypedReal(in.Yc), TypedReal(in.Rc), TypedReal(in.a)};
  return ReferenceClassify(ref, count, kFrozenSeed);
}

// Right-aligned in `width`; a longer text whole.
inline std::string Field(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Fixed notation with 4 decimals and at most 11 significant digits, rounded
// half up at the last digit shown, from the exact decimal expansion of v
// (glibc prints a double's exact value when asked for enough decimals).
inline std::string Fixed4(double v) {
  if (v == 0) return "0.0000";
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.200f", v < 0 ? -v : v);
  const std::string exact = buf;
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1);
  int int_len = static_cast<int>(point);  // digits before the point
  const size_t lead = digits.find_first_not_of('0');
  // e: 10^e <= |v| < 10^(e+1); the leading digit stands at place int_len-1-lead.
  const int e = int_len - 1 - static_cast<int>(lead);
  const int n = std::min(11, e + 1 + 4);  // significant digits shown
  // Index in `digits` of the last digit shown: the 4th decimal, or the 11th
  // significant digit when that comes first. When n <= 0 it is the 4th
  // decimal, and the digit after it decides between 0.0000 and 0.0001.
  const int last = static_cast<int>(lead) + n - 1;
  std::string kept = digits.substr(0, static_cast<size_t>(last + 1));
  const char next = digits[static_cast<size_t>(last + 1)];
  if (next >= '5') {  // half up, with carry
    int k = last;
    for (; k >= 0 && kept[static_cast<size_t>(k)] == '9'; --k) kept[static_cast<size_t>(k)] = '0';
    if (k >= 0) {
      ++kept[static_cast<size_t>(k)];
    } else {
      kept.insert(0, "1");
      ++int_len;
    }
  }
  // Every place after the last one shown is 0, down to the 4th decimal.
  kept.resize(static_cast<size_t>(int_len + 4), '0');
  std::string ip = kept.substr(0, static_cast<size_t>(int_len));
  ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size() - 1));
  std::string text = ip + "." + kept.substr(static_cast<size_t>(int_len));
  return v < 0 ? "-" + text : text;
}

inline std::string RowText(int index, const RefPoint& p) {
  return Field(std::to_string(index), 5) + Field(Fixed4(p.X), 10) + Field(Fixed4(p.Y), 10) +
         Field(std::to_string(p.Flag), 6);
}

// The end of a normal run: exit code 0, nothing on standard output, the
// terminal's modes as they were before the run.
inline void ExpectNormalEnd(PtyProcess& p, std::chrono::milliseconds timeout = 10s) {
  ASSERT_TRUE(p.WaitExit(timeout)) << p.View().Dump();
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// Where the model's cursor stands, as the terminal's view gives it.
inline CursorPos CursorOf(const ScreenModel& m) {
  return {m.CursorCol(), m.CursorRow()};
}

inline ::testing::AssertionResult ScreenIs(const TermView& v, const ScreenModel& m) {
  return ScreenIs(v, m.Rows(), CursorOf(m));
}

// Waits until the terminal shows exactly the model's screen; on a timeout
// the difference is the failure message.
inline ::testing::AssertionResult WaitScreen(PtyProcess& p, const ScreenModel& m,
                                             std::chrono::milliseconds timeout = 10s) {
  const std::vector<std::string> rows = m.Rows();
  const CursorPos cursor = CursorOf(m);
  if (p.WaitFor([&](const TermView& v) { return static_cast<bool>(ScreenIs(v, rows, cursor)); },
                timeout))
    return ::testing::AssertionSuccess();
  return ScreenIs(p.View(), rows, cursor);
}

// The dialogue's screen with the five answers typed.
inline ScreenModel DialogueScreen(int cols, int rows, const std::vector<std::string>& answers) {
  ScreenModel m(cols, rows);
  m.WriteLine(kHeading);
  const std::string prompts[] = {kPromptX, kPromptY, kPromptR, kPromptA, kPromptN};
  for (size_t k = 0; k < answers.size(); ++k) {
    m.Put(prompts[k]);
    m.TypeLine(answers[k]);
  }
  return m;
}

// Clears the model and writes the menu: the screen on which the choice waits.
inline void ShowMenu(ScreenModel& m) {
  m.ClrScr();
  for (const std::string& line : kMenuLines) m.WriteLine(line);
}

// The listing of `listed` (indices of the points shown, in order, each
// 1..max) as the screens at each pause and the screen it ends on. Pages of
// 20 rows: a full page, and a page ending with point max, close with two
// empty rows, the prompt and the reply; a page is opened (cleared, header)
// by the first pass after a page end, listed point or not.
struct ListingScreens {
  std::vector<ScreenModel> pauses;
  ScreenModel end;
};

inline ListingScreens ExpectedListing(ScreenModel m, const RefRun& run,
                                      const std::vector<int>& listed, int max,
                                      const std::string& reply) {
  ListingScreens out{{}, m};
  if (max == 0) return out;
  m.ClrScr();
  m.WriteLine(kHeader);
  for (size_t k = 0; k < listed.size(); ++k) {
    const int index = listed[k];
    m.WriteLine(RowText(index, run.points.at(static_cast<size_t>(index - 1))));
    const bool full = k % 20 == 19;
    if (full || index == max) {
      m.WriteLine("");
      m.WriteLine("");
      m.WriteLine(kPageEnd);
      out.pauses.push_back(m);
      m.TypeLine(reply);
      if (index != max) {  // the next pass opens a new page
        m.ClrScr();
        m.WriteLine(kHeader);
      }
    }
  }
  out.end = m;
  return out;
}

// The indices 1..max whose verdict is `flag` (every index for 3).
inline std::vector<int> Matching(const RefRun& run, int max, int flag) {
  std::vector<int> out;
  for (int k = 1; k <= max; ++k)
    if (flag == 3 || run.points.at(static_cast<size_t>(k - 1)).Flag == flag) out.push_back(k);
  return out;
}

}  // namespace tochki::test
