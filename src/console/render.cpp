#include "console/render.h"

#include <algorithm>
#include <cstring>

#include "base/cp866.h"

namespace tochki {

namespace {

constexpr char kClear[] = "\x1b[H\x1b[2J";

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
    shown_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), Blank());
    known_ = false;
  }
}

std::string Renderer::Frame(Screen& screen) {
  Prepare(screen);
  ScreenChanges changes = screen.TakeChanges();
  std::string out(static_cast<size_t>(changes.beeps), '\a');
  if (!known_) return RepaintBody(std::move(out), screen);
  if (changes.cleared) Clear(out);
  if (changes.scrolls > 0) Scroll(out, screen, changes.scrolls);
  PaintChanged(out, screen, 0);
  PlaceCursor(out, screen);
  return out;
}

std::string Renderer::Repaint(Screen& screen) {
  Prepare(screen);
  ScreenChanges changes = screen.TakeChanges();
  return RepaintBody(std::string(static_cast<size_t>(changes.beeps), '\a'), screen);
}

std::string Renderer::RepaintBody(std::string out, const Screen& screen) {
  Clear(out);
  PaintChanged(out, screen, 0);
  PlaceCursor(out, screen);
  known_ = true;
  return out;
}

void Renderer::Clear(std::string& out) {
  out += kClear;
  std::fill(shown_.begin(), shown_.end(), Blank());
  cur_col_ = 1;
  cur_row_ = 1;
  pending_wrap_ = false;
}

// A LF on the terminal's bottom row scrolls it as the grid scrolled, as long
// as the grid's bottom row is the terminal's. The rows that stay on the
// terminal are brought up to date first, in the places they still have
// before the scroll, so text written just before a line end costs its own
// bytes only. Otherwise (resized since) nothing is sent here: the moved rows
// then differ from what is shown and PaintChanged redraws them.
void Renderer::Scroll(std::string& out, const Screen& screen, int count) {
  if (term_rows_ != rows_) return;
  count = std::min(count, rows_);
  PaintChanged(out, screen, count);
  MoveTo(out, pending_wrap_ ? 1 : cur_col_, rows_);
  out.append(static_cast<size_t>(count), '\n');
  size_t moved = static_cast<size_t>(count) * static_cast<size_t>(cols_);
  std::copy(shown_.begin() + static_cast<std::ptrdiff_t>(moved), shown_.end(), shown_.begin());
  std::fill(shown_.end() - static_cast<std::ptrdiff_t>(moved), shown_.end(), Blank());
}

// Draws every cell whose grid content differs from what the terminal shows,
// grid row g going to terminal row g + shift (shift > 0: the rows' places
// before a scroll of that many rows). Most frames change a cell or two, so a
// row equal to what is shown is passed over at one compare of its cells.
void Renderer::PaintChanged(std::string& out, const Screen& screen, int shift) {
  int rows = std::min(rows_, term_rows_);
  int cols = std::min(cols_, term_cols_);
  for (int row = 1 + shift; row <= rows; ++row) {
    const Cell* want = &screen.At(1, row - shift);
    Cell* shown = &Shown(1, row);
    if (std::memcmp(want, shown, static_cast<size_t>(cols) * sizeof(Cell)) == 0) continue;
    for (int col = 1; col <= cols; ++col) {
      const Cell& w = want[col - 1];
      if (shown[col - 1].ch == w.ch) continue;
      MoveTo(out, col, row);
      shown[col - 1] = w;
      PutGlyph(out, w.ch);
    }
  }
}

// Writes one glyph at the terminal cursor and follows the cursor: after the
// terminal's last column it stays there with a wrap pending.
void Renderer::PutGlyph(std::string& out, uint8_t byte) {
  cp866::AppendUtf8(byte, out);
  if (cur_col_ >= term_cols_) {
    pending_wrap_ = true;
  } else {
    ++cur_col_;
  }
}

// The bytes of rewriting the cells from..to-1 of a row, as shown; -1 when
// that is not possible or would cost more than `limit`.
int Renderer::RewriteCost(int from, int to, int row, int limit) {
  if (to - 1 > cols_) return -1;
  int cost = 0;
  for (int col = from; col < to && cost <= limit; ++col)
    cost += cp866::Utf8Length(Shown(col, row).ch);
  return cost <= limit ? cost : -1;
}

// Moves the terminal cursor to a cell inside the terminal by the cheapest of
// CUP; LFs down then BSs left or rewriting cells right; CR, LFs, rewriting.
// After a glyph in the last column (wrap pending) only CR or CUP are sent
// first, since terminals differ in what the other moves do there.
void Renderer::MoveTo(std::string& out, int col, int row) {
  if (!pending_wrap_ && cur_col_ == col && cur_row_ == row) return;
  std::string cup = Cup(col, row);
  int best = static_cast<int>(cup.size());
  enum { kCup, kHere, kFromCr } how = kCup;
  if (row >= cur_row_) {
    int down = row - cur_row_;
    if (!pending_wrap_) {
      int h = col <= cur_col_ ? cur_col_ - col : RewriteCost(cur_col_, col, row, best);
      if (h >= 0 && down + h < best) {
        best = down + h;
        how = kHere;
      }
    }
    int h = RewriteCost(1, col, row, best);
    if (h >= 0 && 1 + down + h < best) how = kFromCr;
  }
  if (how == kCup) {
    out += cup;
  } else {
    int from = cur_col_;
    if (how == kFromCr) {
      out += '\r';
      from = 1;
    }
    out.append(static_cast<size_t>(row - cur_row_), '\n');
    if (col < from) {
      out.append(static_cast<size_t>(from - col), '\b');
    } else {
      for (int c = from; c < col; ++c) cp866::AppendUtf8(Shown(c, row).ch, out);
    }
  }
  cur_col_ = col;
  cur_row_ = row;
  pending_wrap_ = false;
}

void Renderer::PlaceCursor(std::string& out, const Screen& screen) {
  ScreenPos c = screen.Cursor();
  MoveTo(out, std::min(c.col, term_cols_), std::min(c.row, term_rows_));
}

}  // namespace tochki
