// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The cell grid: CR, LF, BS, BEL, glyphs, wrap past the last column, scroll
// on the bottom row, ClrScr, and what is recorded for the renderer.
#include "console/screen.h"

#include <gtest/gtest.h>

#include "support/scripted_io.h"

namespace tochki::test {
namespace {

TEST(Screen, ControlBytesMoveTheCursorOnly) {
  Screen s(10, 3);
  s.Put("abc");
  EXPECT_EQ(s.Cursor(), (ScreenPos{4, 1}));
  s.Put("\b\b");
  EXPECT_EQ(s.Cursor(), (ScreenPos{2, 1}));
  s.Put("\r\b\b");  // BS in column 1 stays
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 1}));
  s.Put("\n\n");  // LF moves down, keeps the column, clears nothing
  s.Put("x\a");
  EXPECT_EQ(s.Cursor(), (ScreenPos{2, 3}));
  EXPECT_EQ(Row(s, 1), "abc");
  EXPECT_EQ(Row(s, 3), "x");
  EXPECT_EQ(s.Changes().beeps, 1);
  EXPECT_EQ(s.Changes().scrolls, 0);
}

TEST(Screen, WrapsAtOncePastTheLastColumnAndScrollsOnTheBottomRow) {
  Screen s(4, 2, 0x1E);
  s.Put("abcd");  // fills row 1: the cursor is already on row 2
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 2}));
  s.Put("efgh");  // fills the bottom row: scrolls at once
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 2}));
  EXPECT_EQ(Row(s, 1), "efgh");
  EXPECT_EQ(Row(s, 2), "");
  EXPECT_EQ(s.At(1, 2), (Cell{' ', 0x1E}));
  s.Put("ij\r\n");  // LF on the bottom row scrolls, cursor stays on it
  EXPECT_EQ(Row(s, 1), "ij");
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 2}));
  EXPECT_EQ(s.TakeChanges().scrolls, 2);
  EXPECT_EQ(s.Changes().scrolls, 0);
}

TEST(Screen, ClrScrBlanksInTextAttrAndHomes) {
  Screen s(5, 3, 0x9F);  // Blink bit dropped
  EXPECT_EQ(s.TextAttr(), 0x1F);
  s.Put("12345678\n\n\n");
  s.ClrScr();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.RowBytes(r), "     ");
  EXPECT_EQ(s.At(3, 2).attr, 0x1F);
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 1}));
  s.Put("\n\n\n");  // one scroll after the clear
  ScreenChanges c = s.TakeChanges();
  EXPECT_TRUE(c.cleared);
  EXPECT_EQ(c.scrolls, 1);  // those before the clear do not count
  // The window is the whole grid: a glyph reaches its last cell, and the
  // cursor past it wraps and scrolls.
  s.SetCursor({5, 3});
  s.Put('w');
  EXPECT_EQ(s.At(5, 2).ch, 'w');
  EXPECT_EQ(s.Cursor(), (ScreenPos{1, 3}));
}

}  // namespace
}  // namespace tochki::test
