// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "listing/display.h"

#include <array>
#include <cstring>
#include <string_view>

#include "base/cp866.h"
#include "listing/format.h"
#include "listing/menu.h"
#include "real/fixed_text.h"
#include "run/verdict.h"

namespace tochki {

namespace {

// Asks which points to list and lists them, either page by page on the console or as one UTF-8
// text. The choice in Z must be set before either listing runs; both share one filter and one row
// builder, so they pick and format rows alike. The walk keeps its place in the RunState itself: i
// is the current point, j the rows on the page, row and temp the text being built.
constexpr cp866::Text kAnnouncement("Точки обсчитаны.");
constexpr cp866::Text kHeader("Номер     X         Y         Флаг");

// The choice that lists every point.
constexpr Real kAll = Real::Exactly(3);

void ShowMenu(Console& con) {
  con.ClrScr();
  for (std::string_view line : {kAnnouncement.View(), kMenuQuestion.View(), kVerdictNames[0],
                                kVerdictNames[1], kVerdictNames[2], kMenu3.View()}) {
    con.WriteLine(line);
    con.CheckConsole();
  }
}

// A verdict as a Real: 0, 1 or 2 exactly (from a table, the usual codes).
constexpr std::array<Real, 3> kVerdictReals = {Real::Exactly(0), Real::Exactly(1),
                                               Real::Exactly(2)};
Real VerdictReal(uint8_t flag) {
  return flag < kVerdictReals.size() ? kVerdictReals[flag] : Real::FromInt(flag);
}

// The verdict as a Real equal to the choice, or the choice 3: exact
// comparisons.
bool Listed(const RunState& s, const Dot& point) {
  return Compare(VerdictReal(point.Flag), s.Z) == 0 || Compare(s.Z, kAll) == 0;
}

void StartPage(Console& con) {
  con.ClrScr();
  con.WriteLine(kHeader);
  con.CheckConsole();
}

void PageEnd(RunState& s, Console& con) {
  // A zero j is what makes ListPages open a new page at the next point.
  s.j = 0;
  con.WriteLine();
  con.CheckConsole();
  con.WriteLine();
  con.CheckConsole();
  con.WriteLine(kPageEndPrompt);
  con.CheckConsole();
  con.WaitEnter();
  con.CheckConsole();
}

// Room for the widest row: each field's text at its longest (11 bytes for
// an integer, kRealTextMax for a Real), wider than each field's width.
constexpr int kRowRoom = 11 + kRealTextMax + kRealTextMax + 11;

// The field whose text runs from `text` to just before `field_end`,
// right-aligned in width characters as IntToText and RealToText align it:
// blanks in front of a shorter text (the row's buffer is all blanks before
// the texts are written), a longer one whole. Returns where the field
// starts.
char* RightAlignedField(char* text, char* field_end, int width) {
  return field_end - text < width ? field_end - width : text;
}

std::string_view Between(const char* from, const char* to) {
  return std::string_view(from, static_cast<size_t>(to - from));
}

}  // namespace

void ListPages(RunState& s, Console& con) {
  s.j = 0;
  const uint16_t count = s.max;  // the bound, taken once
  // A 16-bit k would wrap to 0 after 65535 and never pass a count that large.
  for (uint32_t k = 1; k <= count; ++k) {
    s.i = static_cast<uint16_t>(k);
    if (s.j == 0) StartPage(con);
    if (!Listed(s, s.Tochka[s.i])) continue;
    BuildRow(s);
    con.WriteLine(s.row.View());
    con.CheckConsole();
    ++s.j;
    // j restarts at 0 after each pause, so the remainder is first 20 at the twentieth row. If that
    // row is also point max, one pause serves both.
    if (s.j % 21 == 20 || s.i == count) PageEnd(s, con);
  }
}

void BuildRow(RunState& s) {
  // row := IntToText(i, 5); temp := RealToText(X, 10, 4), RealToText(Y, 10,
  // 4) and IntToText(Flag, 6) in turn, each appended to row. Every field is
  // right-aligned, so the row is written backwards into one buffer, the
  // last field first, and stored once; temp is left holding the last field,
  // as the appends leave it.
  const Dot& point = s.Tochka[s.i];
  char buf[kRowRoom];
  std::memset(buf, ' ', sizeof buf);
  char* const end = buf + sizeof buf;
  char* p = RightAlignedField(PutIntText(point.Flag, end), end, 6);
  s.temp.Assign(Between(p, end));
  p = RightAlignedField(PutRealText(point.Y, 4, p), p, 10);
  p = RightAlignedField(PutRealText(point.X, 4, p), p, 10);
  p = RightAlignedField(PutIntText(s.i, p), p, 5);
  s.row.Assign(Between(p, end));
}

void ReadChoice(RunState& s, Console& con) {
  ShowMenu(con);
  s.Z = con.ReadReal();
  con.CheckConsole();
}

std::string ListingText(RunState& s) {
  std::string text;
  text.reserve(size_t{s.max} * 32 + 64);
  cp866::AppendUtf8(kHeader, text);
  text += '\n';
  const uint16_t count = s.max;
  for (uint32_t k = 1; k <= count; ++k) {
    s.i = static_cast<uint16_t>(k);
    if (!Listed(s, s.Tochka[s.i])) continue;
    BuildRow(s);
    // A row holds blanks, digits, "-" and "." alone (the characters of
    // IntToText and RealToText), each its own UTF-8: appended as it is.
    text += s.row.View();
    text += '\n';
  }
  return text;
}

}  // namespace tochki
