// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "term_view.h"

#include <vterm.h>

namespace tochki::test {

// Encodes one code point in the shortest form, lead byte first, then six bits to a continuation
// byte: 0x416 gives 0x10 above the low six bits and 0x16 in them, so the bytes D0 96.
std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TermView::TermView(int cols, int rows) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TermView::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this table instead of copying it, so the table must outlive the
  // constructor; being static, it serves every TermView, and the user pointer tells them apart.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks c{};
    c.bell = &TermView::OnBell;
    c.sb_pushline = [](int n, const VTermScreenCell* cells, void* user) {
      return OnPushLine(n, cells, user);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // The screen has to be reset once before it is used; the 1 asks for a hard reset, which also
  // clears the cells.
  vterm_screen_reset(screen_, 1);
}

TermView::~TermView() {
  // Frees the screen and the state along with the terminal, so screen_ needs no release of its
  // own.
  vterm_free(vt_);
}

void TermView::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
}

int TermView::OnBell(void* user) {
  ++static_cast<TermView*>(user)->bells_;
  return 1;
}

int TermView::OnPushLine(int, const void*, void* user) {
  ++static_cast<TermView*>(user)->scrolled_off_;
  return 1;
}

void TermView::OnOutput(const char* s, size_t len, void* user) {
  auto* self = static_cast<TermView*>(user);
  // Bytes the terminal sends back, such as answers to queries, are dropped when no sink is set.
  // The view is good only during the call.
  if (self->sink_) self->sink_(std::string_view(s, len));
}

// Bytes at the end of `s` that begin a UTF-8 character still unfinished.
static size_t UnfinishedTail(const std::string& s) {
  // Three bytes back are enough, as a character has at most four. After E2 82 the lead is found at
  // back = 2 with length 3, so 2 bytes are held; once AC follows, back = 3 equals the length and
  // nothing is.
  for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto b = static_cast<unsigned char>(s[s.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return len > back ? back : 0;
  }
  return 0;
}

// libvterm takes a character cut between two reads as malformed, so an
// unfinished one at the end waits for the rest (the program's writes can be
// cut anywhere, by a signal say).
void TermView::Feed(std::string_view bytes) {
  std::string data = pending_ + std::string(bytes);
  const size_t keep = UnfinishedTail(data);
  // The tail must be copied before the resize below cuts it off.
  pending_ = data.substr(data.size() - keep);
  data.resize(data.size() - keep);
  vterm_input_write(vt_, data.data(), data.size());
  vterm_screen_flush_damage(screen_);
}

CellInfo TermView::Cell(int col, int row) const {
  VTermScreenCell c{};
  // Callers count columns and rows from 1, libvterm from 0 and with the row first.
  VTermPos pos{row - 1, col - 1};
  vterm_screen_get_cell(screen_, pos, &c);
  CellInfo info;
  for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && c.chars[k] != 0; ++k) {
    // This value marks the right half of a double-width character; the text stays empty, and Row
    // shows a space there.
    if (c.chars[k] == static_cast<uint32_t>(-1)) break;
    info.text += Utf8(c.chars[k]);
  }
  info.default_colours = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  // A default colour can carry an index too, so it is excluded here and fg_index keeps its initial
  // value.
  if (VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) {
    info.fg_index = c.fg.indexed.idx;
  }
  info.plain =
      !c.attrs.bold && !c.attrs.underline && !c.attrs.reverse && !c.attrs.blink && !c.attrs.italic;
  return info;
}

std::string TermView::Row(int r) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) {
    std::string t = Cell(col, r).text;
    s += t.empty() ? " " : t;
  }
  return s;
}

std::string TermView::RowTrimmed(int r) const {
  std::string s = Row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

CursorPos TermView::Cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return CursorPos{pos.col + 1, pos.row + 1};
}

std::string TermView::Dump() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += "|" + RowTrimmed(r) + "\n";
  CursorPos c = Cursor();
  s += "cursor col " + std::to_string(c.col) + " row " + std::to_string(c.row) + "\n";
  return s;
}

}  // namespace tochki::test
