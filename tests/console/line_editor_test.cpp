// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The line editor: one table of key scripts with the rows, cursor, typed
// length L and recall limit M they must leave, and the Enter bookkeeping.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_io.h"

namespace tochki::test {
namespace {

struct EditCase {
  const char* name;
  int cols;
  std::string previous;  // a line typed and entered before (its echo is row 1)
  std::string keys;      // then these keys, no Enter
  std::vector<std::string> rows;
  ScreenPos cursor;
  int typed;  // L
  int limit;  // M
};

std::string Times(int n, char c) {
  return std::string(static_cast<size_t>(n), c);
}

const EditCase kCases[] = {
    {"TypingEchoes", 80, "", "ab 1", {"ab 1"}, {5, 1}, 4, 4},
    {"IgnoredKeys", 80, "", std::string("a\x1a\t\x00\x03\x02\x1c", 7) + "b", {"ab"}, {3, 1}, 2, 2},
    {"BackspaceKeys",
     80,
     "",
     "abc\x13\bd\x01"
     "e",
     {"e"},
     {2, 1},
     1,
     3},
    {"BackspaceOnEmptyLine", 80, "", "\b\x13\x1b", {""}, {1, 1}, 0, 0},
    {"RecallNothingOnFirstLine", 80, "", "\x04\x06", {""}, {1, 1}, 0, 0},
    {"EscThenCtrlF", 80, "12345\r", "ab\x1b\x06", {"12345", "ab345"}, {6, 2}, 5, 7},
    {"RecallAfterShorterLine", 80, "12\r", "a\x06", {"12", "a2"}, {3, 2}, 2, 4},
    {"RecallErasedBytesPastShorterLine",
     80,
     "12\r",
     "abcd\b\b\b\x06",
     {"12", "abcd"},
     {5, 2},
     4,
     4},
    {"RecallAfterLongerLine", 80, "123456\r", "ab\x04\x04", {"123456", "ab34"}, {5, 2}, 4, 8},
    {"CtrlFStopsAtLineEnd", 80, "123\r", "\x06\x04\x06", {"123", "123"}, {4, 2}, 3, 5},
    {"LimitOf126", 80, "", Times(130, 'x'), {Times(80, 'x'), Times(46, 'x')}, {47, 2}, 126, 126},
    // The blank of the erase goes into column 1 of row 2; the erased byte on
    // row 1 stays visible though it is gone from the line.
    {"BackspaceAfterWrap", 40, "", Times(40, 'y') + "\b", {Times(40, 'y'), ""}, {1, 2}, 39, 40},
    {"BackspaceAfterWrapThenType",
     40,
     "",
     Times(40, 'y') + "\bz",
     {Times(40, 'y'), "z"},
     {2, 2},
     40,
     40},
};

class LineEditorTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTable, LeavesRowsCursorAndCounts) {
  const EditCase& c = GetParam();
  Screen screen(c.cols, 5);
  LineBuffer line;
  LineEditor editor(line, screen);
  if (!c.previous.empty()) {
    editor.Begin();
    bool done = false;
    for (char k : c.previous) done = editor.Key(static_cast<uint8_t>(k));
    ASSERT_TRUE(done);
  }
  editor.Begin();
  for (char k : c.keys) ASSERT_FALSE(editor.Key(static_cast<uint8_t>(k)));
  for (size_t r = 0; r < c.rows.size(); ++r) {
    EXPECT_EQ(Row(screen, static_cast<int>(r) + 1), c.rows[r]) << "row " << r + 1;
  }
  EXPECT_EQ(Row(screen, static_cast<int>(c.rows.size()) + 1), "");
  EXPECT_EQ(screen.Cursor(), c.cursor);
  EXPECT_EQ(editor.Typed(), c.typed);
  EXPECT_EQ(editor.RecallLimit(), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorTable, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LineEditor, EnterStoresCrLfAndCompletesTheLine) {
  Screen screen(80, 5);
  LineBuffer line;
  LineEditor editor(line, screen);
  editor.Begin();
  EXPECT_EQ(line.end, 0);
  EXPECT_EQ(editor.RecallLimit(), 0);
  for (char k : std::string("ab")) editor.Key(static_cast<uint8_t>(k));
  EXPECT_TRUE(editor.Key(13));
  EXPECT_EQ(line.pos, 0);
  EXPECT_EQ(line.end, 4);
  EXPECT_EQ(std::string(line.bytes.begin(), line.bytes.begin() + 4), "ab\r\n");
  EXPECT_EQ(screen.Cursor(), (ScreenPos{1, 2}));

  // A full line: CR LF land in the last two bytes of the buffer.
  editor.Begin();
  EXPECT_EQ(editor.RecallLimit(), 4);
  for (int k = 0; k < 200; ++k) editor.Key(0xE0);  // 'р', a code page 866 letter
  EXPECT_TRUE(editor.Key(13));
  EXPECT_EQ(line.end, 128);
  EXPECT_EQ(line.bytes[125], 0xE0);
  EXPECT_EQ(line.bytes[126], 13);
  EXPECT_EQ(line.bytes[127], 10);
  // Recall of that line stops at its end.
  editor.Begin();
  editor.Key(6);
  EXPECT_EQ(editor.Typed(), 126);
}

}  // namespace
}  // namespace tochki::test
