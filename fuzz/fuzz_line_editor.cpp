// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Key-code streams through the LineEditor, its LineBuffer and a Screen,
// checked after every step against models of both written from the console
// rules (the cell grid with wrap and scroll, shared with the end-to-end
// tests in tests/support/; the line editor's key table, here), and against the invariants: the
// cursor inside the window, at most 126 typed bytes, an end of at most 128, every cell a byte put
// there in TextAttr. AddressSanitizer watches the accesses.
//
// Input: byte 0 chooses the screen (bit 0: 40 or 80 columns, 25 rows), the
// starting row (bits 2..7) and the mode (bit 1). In key mode every further
// byte is a key code. In mixed mode the bytes come in pairs (op, value): op
// % 4 = 0 or 1 a key code, 2 the program writing the byte to the screen,
// 3 ClrScr.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.h"
#include "console/screen.h"
#include "fuzz_check.h"
#include "support/screen_model.h"

namespace {

using tochki::LineBuffer;
using tochki::LineEditor;
using tochki::Screen;
using tochki::test::ScreenModel;

// The screen as the console's rules make it, a byte a cell.
void Echo(ScreenModel& s, uint8_t b) {
  s.Put(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

struct ModelEditor {
  std::array<uint8_t, 128> bytes{};
  int end = 0;
  int pos = 0;
  int typed = 0;   // L
  int recall = 0;  // M

  void Begin() {
    typed = 0;
    recall = end;
  }
  void Backspace(ScreenModel& s) {
    Echo(s, 8);
    Echo(s, ' ');
    Echo(s, 8);
    --typed;
  }
  bool CanRecall() const { return typed < recall && bytes[static_cast<size_t>(typed)] >= 32; }
  void RecallOne(ScreenModel& s) { Echo(s, bytes[static_cast<size_t>(typed++)]); }
  // True when the line is complete.
  bool Key(uint8_t k, ScreenModel& s) {
    if (k == 13) {
      Echo(s, 13);
      Echo(s, 10);
      bytes[static_cast<size_t>(typed)] = 13;
      bytes[static_cast<size_t>(typed) + 1] = 10;
      pos = 0;
      end = typed + 2;
      return true;
    }
    if (k == 8 || k == 19) {
      if (typed > 0) Backspace(s);
    } else if (k == 27 || k == 1) {
      while (typed > 0) Backspace(s);
    } else if (k == 4) {
      if (CanRecall()) RecallOne(s);
    } else if (k == 6) {
      while (CanRecall()) RecallOne(s);
    } else if (k >= 32 && typed < 126) {
      bytes[static_cast<size_t>(typed++)] = k;
      Echo(s, k);
      recall = std::max(recall, typed);
    }
    return false;
  }
};

std::string Where(int step, const char* what) {
  return "step " + std::to_string(step) + ": " + what;
}

// The cursor and the line every step; the whole grid when `grid` is set.
void Compare(std::string_view input, int step, const Screen& screen, const LineBuffer& line,
             const LineEditor& editor, const ScreenModel& ms, const ModelEditor& me, bool grid,
             bool keys_only) {
  auto fail = [&](const char* what, const std::string& want, const std::string& got) {
    tochki::fuzz::Fail(Where(step, what).c_str(), input, want, got);
  };
  auto pos = [](int c, int r) { return std::to_string(c) + "," + std::to_string(r); };
  tochki::ScreenPos cur = screen.Cursor();
  if (cur.col < 1 || cur.col > screen.Cols() || cur.row < 1 || cur.row > screen.Rows())
    fail("cursor outside the window", "inside", pos(cur.col, cur.row));
  if (cur.col != ms.CursorCol() || cur.row != ms.CursorRow())
    fail("cursor", pos(ms.CursorCol(), ms.CursorRow()), pos(cur.col, cur.row));
  if (editor.Typed() < 0 || editor.Typed() > LineBuffer::kMaxTyped)
    fail("typed length out of 0..126", "0..126", std::to_string(editor.Typed()));
  if (line.end < 0 || line.end > LineBuffer::kSize)
    fail("buffer end out of 0..128", "0..128", std::to_string(line.end));
  if (editor.Typed() != me.typed)
    fail("L", std::to_string(me.typed), std::to_string(editor.Typed()));
  if (editor.RecallLimit() != me.recall)
    fail("M", std::to_string(me.recall), std::to_string(editor.RecallLimit()));
  if (line.end != me.end) fail("end", std::to_string(me.end), std::to_string(line.end));
  if (line.pos != me.pos) fail("read position", std::to_string(me.pos), std::to_string(line.pos));
  if (line.bytes != me.bytes) {
    fail(
        "buffer bytes",
        tochki::fuzz::Hex(std::string_view(reinterpret_cast<const char*>(me.bytes.data()), 128)),
        tochki::fuzz::Hex(std::string_view(reinterpret_cast<const char*>(line.bytes.data()), 128)));
  }
  if (!grid) return;
  for (int r = 1; r <= screen.Rows(); ++r) {
    for (int c = 1; c <= screen.Cols(); ++c) {
      const tochki::Cell& cell = screen.At(c, r);
      if (cell.attr != screen.TextAttr())
        fail(("attribute at " + pos(c, r)).c_str(), std::to_string(screen.TextAttr()),
             std::to_string(cell.attr));
      // Echo puts only bytes 32..255 (and blanks) into cells.
      if (keys_only && cell.ch < 32)
        fail(("control byte in cell " + pos(c, r)).c_str(), ">= 32", std::to_string(cell.ch));
    }
    std::string want = ms.Row(r);
    std::string got = screen.RowBytes(r);
    if (got != want)
      fail(("row " + std::to_string(r)).c_str(), tochki::fuzz::Hex(want), tochki::fuzz::Hex(got));
  }
  if (screen.Changes().scrolls != ms.Scrolls())
    fail("scrolls", std::to_string(ms.Scrolls()), std::to_string(screen.Changes().scrolls));
  if (screen.Changes().beeps != ms.Beeps())
    fail("beeps", std::to_string(ms.Beeps()), std::to_string(screen.Changes().beeps));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int cols = (data[0] & 1) ? 40 : 80;
  bool mixed = (data[0] & 2) != 0;
  int start_row = 1 + (data[0] >> 2) % 25;

  Screen screen(cols, 25);
  screen.SetCursor({1, start_row});
  LineBuffer line;
  LineEditor editor(line, screen);
  ScreenModel ms(cols, 25, ScreenModel::Cells::kBytes);
  ms.SetCursor(1, start_row);
  ModelEditor me;
  editor.Begin();
  me.Begin();

  int step = 0;
  auto key = [&](uint8_t k) {
    bool done = editor.Key(k);
    bool want = me.Key(k, ms);
    if (done != want)
      tochki::fuzz::Fail(Where(step, "line complete").c_str(), input, want ? "yes" : "no",
                         done ? "yes" : "no");
    if (done) {
      editor.Begin();
      me.Begin();
    }
  };
  size_t i = 1;
  while (i < size) {
    ++step;
    if (!mixed) {
      key(data[i++]);
    } else {
      uint8_t op = data[i];
      uint8_t value = i + 1 < size ? data[i + 1] : 0;
      i += 2;
      switch (op % 4) {
        case 2:
          screen.Put(value);
          Echo(ms, value);
          break;
        case 3:
          screen.ClrScr();
          ms.ClrScr();
          break;
        default:
          key(value);
      }
    }
    Compare(input, step, screen, line, editor, ms, me, step % 16 == 0 || i >= size, !mixed);
  }
  return 0;
}
