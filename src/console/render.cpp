// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/render.h"

#include <algorithm>
#include <cstring>

#include "base/cp866.h"

namespace tochki {

namespace {

constexpr char kClear[] = "\x1b[H\x1b[2J";
constexpr char kEraseLine[] = "\x1b[K";
constexpr int kEraseLineCost = sizeof kEraseLine - 1;

int Digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// CUP in its shortest form.
std::string Cup(int col, int row) {
  if (col == 1 && row == 1) return "\x1b[H";
  // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, falsely)
  // about the literal-plus-temporary form of operator+.
  std::string s = "\x1b[";
  s += std::to_string(row);
  if (col != 1) {
    s += ';';
    s += std::to_string(col);
  }
  s += 'H';
  return s;
}

// CUF: ESC [ C for one column, ESC [ n C for more.
int CufCost(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}
void AppendCuf(std::string& out, int n) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += 'C';
}

// Draws onto a Picture of a terminal, following its cursor; the picture
// and the bytes grow together, so the picture stays what the terminal would
// show after the bytes.
class Painter {
 public:
  Painter(Renderer::Picture& p, std::string& out, int view_cols, int view_rows, int term_cols,
          Cell blank)
      : p_(p),
        out_(out),
        cols_(view_cols),
        rows_(view_rows),
        term_cols_(term_cols),
        blank_(blank) {}

  void Clear() {
    out_ += kClear;
    std::fill(p_.cells.begin(), p_.cells.end(), blank_);
    p_.col = p_.row = 1;
    p_.pending_wrap = false;
  }

  // LFs on the terminal's bottom row, which is the view's: the picture's
  // rows move up, blank ones come in at the bottom.
  void ScrollUp(int count) {
    MoveTo(p_.pending_wrap ? 1 : p_.col, rows_);
    out_.append(static_cast<size_t>(count), '\n');
    auto moved = static_cast<std::ptrdiff_t>(count) * cols_;
    std::copy(p_.cells.begin() + moved, p_.cells.end(), p_.cells.begin());
    std::fill(p_.cells.end() - moved, p_.cells.end(), blank_);
  }

  // Every cell of the view that differs from the picture, terminal row r
  // showing grid row r - shift + top - 1 (shift > 0: the rows' places before
  // a scroll of that many rows). Most frames change a cell or two, so a row
  // equal to what is shown is passed over at one compare of its cells.
  void PaintRows(const Screen& screen, Renderer::View v, int shift) {
    for (int row = 1 + shift; row <= rows_; ++row) {
      const Cell* want = &screen.At(v.left, row - shift + v.top - 1);
      Cell* shown = &At(1, row);
      if (std::memcmp(want, shown, static_cast<size_t>(cols_) * sizeof(Cell)) == 0) continue;
      PaintRow(want, shown, row);
    }
  }

  // Moves the terminal cursor to a cell of the view by the cheapest of CUP;
  // LFs down then BSs left or a move right (CUF or rewriting cells); CR, LFs,
  // a move right. After a glyph in the last column (wrap pending) only CR or
  // CUP are sent first, since terminals differ in what the other moves do
  // there.
  void MoveTo(int col, int row) {
    if (!p_.pending_wrap && p_.col == col && p_.row == row) return;
    std::string cup = Cup(col, row);
    int best = static_cast<int>(cup.size());
    enum { kCup, kHere, kFromCr } how = kCup;
    if (row >= p_.row) {
      int down = row - p_.row;
      if (!p_.pending_wrap) {
        int h = col <= p_.col ? p_.col - col : RightCost(p_.col, col, row, best);
        if (h >= 0 && down + h < best) {
          best = down + h;
          how = kHere;
        }
      }
      int h = col == 1 ? 0 : RightCost(1, col, row, best);
      if (h >= 0 && 1 + down + h < best) how = kFromCr;
    }
    if (how == kCup) {
      out_ += cup;
    } else {
      int from = p_.col;
      if (how == kFromCr) {
        out_ += '\r';
        from = 1;
      }
      out_.append(static_cast<size_t>(row - p_.row), '\n');
      if (col < from) {
        out_.append(static_cast<size_t>(from - col), '\b');
      } else if (col > from) {
        MoveRight(from, col, row);
      }
    }
    p_.col = col;
    p_.row = row;
    p_.pending_wrap = false;
  }

 private:
  Cell& At(int col, int row) {
    return p_.cells[static_cast<size_t>(row - 1) * static_cast<size_t>(cols_) +
                    static_cast<size_t>(col - 1)];
  }

  // One row that differs: its changed cells left to right, a tail that
  // became blank erased to the end of the line where that is shorter.
  void PaintRow(const Cell* want, Cell* shown, int row) {
    int end = cols_;  // the last non-blank cell wanted, 0 for none
    while (end > 0 && want[end - 1].ch == ' ') --end;
    // The first and last cells past `end` that are not blank on the terminal.
    int tail_from = 0, tail_to = 0;
    for (int col = end + 1; col <= cols_; ++col) {
      if (shown[col - 1].ch == ' ') continue;
      if (tail_from == 0) tail_from = col;
      tail_to = col;
    }
    // Blanks over the tail cost a byte a cell, from its first non-blank cell
    // to its last; the erase, its three bytes.
    bool erase = tail_from != 0 && tail_to - tail_from + 1 > kEraseLineCost;
    int last = erase ? end : cols_;
    for (int col = 1; col <= last; ++col) {
      const Cell& w = want[col - 1];
      if (shown[col - 1].ch == w.ch) continue;
      MoveTo(col, row);
      shown[col - 1] = w;
      PutGlyph(w.ch);
    }
    if (erase) {
      MoveTo(tail_from, row);
      out_ += kEraseLine;
      std::fill(shown + tail_from - 1, shown + cols_, blank_);
    }
  }

  // Writes one glyph at the terminal cursor and follows the cursor: after
  // the terminal's last column it stays there with a wrap pending.
  void PutGlyph(uint8_t byte) {
    cp866::AppendUtf8(byte, out_);
    if (p_.col >= term_cols_) {
      p_.pending_wrap = true;
    } else {
      ++p_.col;
    }
  }

  // The bytes of moving right from `from` to `to` on a row: a CUF, or
  // rewriting the cells between as shown; -1 when more than `limit`.
  int RightCost(int from, int to, int row, int limit) {
    int cost = CufCost(to - from);
    if (to - 1 <= cols_) cost = std::min(cost, RewriteCost(from, to, row, cost));
    return cost <= limit ? cost : -1;
  }
  int RewriteCost(int from, int to, int row, int limit) {
    int cost = 0;
    for (int col = from; col < to && cost <= limit; ++col)
      cost += cp866::Utf8Length(At(col, row).ch);
    return cost;
  }
  void MoveRight(int from, int to, int row) {
    int cuf = CufCost(to - from);
    if (to - 1 <= cols_ && RewriteCost(from, to, row, cuf) <= cuf) {
      for (int c = from; c < to; ++c) cp866::AppendUtf8(At(c, row).ch, out_);
    } else {
      AppendCuf(out_, to - from);
    }
  }

  Renderer::Picture& p_;
  std::string& out_;
  int cols_, rows_;  // the view's size
  int term_cols_;
  Cell blank_;
};

}  // namespace

Renderer::Renderer(int term_cols, int term_rows)
    : term_cols_(std::max(term_cols, 1)), term_rows_(std::max(term_rows, 1)) {}

void Renderer::SetTerminalSize(int term_cols, int term_rows) {
  term_cols_ = std::max(term_cols, 1);
  term_rows_ = std::max(term_rows, 1);
  known_ = false;
}

void Renderer::Prepare(const Screen& screen) {
  if (screen.Cols() != cols_ || screen.Rows() != rows_ || screen.TextAttr() != attr_) {
    cols_ = screen.Cols();
    rows_ = screen.Rows();
    attr_ = screen.TextAttr();
    known_ = false;
  }
  if (!known_) {
    picture_.cells.assign(static_cast<size_t>(ViewCols()) * static_cast<size_t>(ViewRows()),
                          Cell{' ', attr_});
  }
}

// The first row (column) shown is the lowest that keeps the cursor on the
// terminal.
Renderer::View Renderer::ViewFor(ScreenPos cursor) const {
  return {std::max(1, cursor.col - term_cols_ + 1), std::max(1, cursor.row - term_rows_ + 1)};
}

const std::string& Renderer::Plan(const Screen& screen) {
  Prepare(screen);
  const ScreenChanges& changes = screen.Changes();
  const View v = ViewFor(screen.Cursor());
  planned_view_ = v;
  planned_picture_ = picture_;
  if (!known_) {
    planned_ = Cleared(planned_picture_, screen, v);
  } else {
    planned_ = Diffed(planned_picture_, screen, v);
    // Scrolled up on the terminal: the rows that stay, moved by LFs.
    const int count = v.top - view_.top + (changes.cleared ? 0 : changes.scrolls);
    if (count > 0 && count < ViewRows() && ViewRows() == term_rows_ && v.left == view_.left) {
      spare_ = picture_;
      KeepShorter(Scrolled(spare_, screen, v, count), spare_);
    }
    // A clear costs its own bytes and at least one per non-blank cell.
    size_t floor = sizeof kClear - 1;
    for (int row = v.top; row < v.top + ViewRows() && floor < planned_.size(); ++row)
      for (int col = v.left; col < v.left + ViewCols(); ++col)
        floor += screen.At(col, row).ch != ' ' ? 1 : 0;
    if (floor < planned_.size()) {
      spare_ = picture_;
      KeepShorter(Cleared(spare_, screen, v), spare_);
    }
  }
  if (changes.beeps > 0) {
    std::string out(static_cast<size_t>(changes.beeps), '\a');
    out += planned_;
    planned_ = std::move(out);
  }
  return planned_;
}

void Renderer::KeepShorter(std::string bytes, Picture& candidate) {
  if (bytes.size() >= planned_.size()) return;
  planned_ = std::move(bytes);
  std::swap(planned_picture_, candidate);
}

void Renderer::Sent(Screen& screen) {
  std::swap(picture_, planned_picture_);
  view_ = planned_view_;
  known_ = true;
  planned_.clear();
  (void)screen.TakeChanges();
}

std::string Renderer::Repaint(Screen& screen) {
  Prepare(screen);
  ScreenChanges changes = screen.TakeChanges();
  std::string out(static_cast<size_t>(changes.beeps), '\a');
  view_ = ViewFor(screen.Cursor());
  out += Cleared(picture_, screen, view_);
  known_ = true;
  planned_.clear();
  return out;
}

std::string Renderer::Diffed(Picture& p, const Screen& screen, View v) const {
  std::string out;
  Painter paint(p, out, ViewCols(), ViewRows(), term_cols_, Cell{' ', attr_});
  paint.PaintRows(screen, v, 0);
  ScreenPos c = screen.Cursor();
  paint.MoveTo(c.col - v.left + 1, c.row - v.top + 1);
  return out;
}

std::string Renderer::Scrolled(Picture& p, const Screen& screen, View v, int count) const {
  std::string out;
  Painter paint(p, out, ViewCols(), ViewRows(), term_cols_, Cell{' ', attr_});
  paint.PaintRows(screen, v, count);
  paint.ScrollUp(count);
  paint.PaintRows(screen, v, 0);
  ScreenPos c = screen.Cursor();
  paint.MoveTo(c.col - v.left + 1, c.row - v.top + 1);
  return out;
}

std::string Renderer::Cleared(Picture& p, const Screen& screen, View v) const {
  std::string out;
  Painter paint(p, out, ViewCols(), ViewRows(), term_cols_, Cell{' ', attr_});
  paint.Clear();
  paint.PaintRows(screen, v, 0);
  ScreenPos c = screen.Cursor();
  paint.MoveTo(c.col - v.left + 1, c.row - v.top + 1);
  return out;
}

}  // namespace tochki
