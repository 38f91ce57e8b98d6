// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The renderer, checked two ways: its output fed to a small terminal model
// (cells, cursor, pending wrap, scroll at the bottom row) must show the part
// of the grid around the cursor after every frame, over random scripts with
// resizes; and the bytes it sends for the key cases (one typed key, Enter, a
// scroll, a prompt, a dialogue, a page over a page).
#include "console/render.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "console/console.h"
#include "support/scripted_io.h"

namespace tochki::test {
namespace {

// A frame planned and sent at once, as the terminal sends one when it is
// due (platform/terminal.cpp): its bytes.
std::string SentFrame(Renderer& renderer, Screen& screen) {
  std::string bytes = renderer.Plan(screen);
  renderer.Sent(screen);
  return bytes;
}

// A terminal as the renderer may assume it: CUP, CUF, EL, ED 2, CR, LF
// (scrolling on the bottom row), BS, BEL and UTF-8 glyphs, with a wrap
// pending after a glyph in the last column. Anything the renderer promises
// never to rely on (other sequences, a move or erase in the pending state, a
// CUP outside, a CUF past the last column) is a fault.
class TermModel {
 public:
  TermModel(int cols, int rows) { Resize(cols, rows); }

  // Resizing leaves junk in every cell: a repaint must cover all of it.
  void Resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<size_t>(cols * rows), U'?');
    col_ = row_ = 1;
    pending_ = false;
  }

  void Feed(const std::string& bytes) {
    for (size_t k = 0; k < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[k]);
      if (b == 0x1b) {
        k = Csi(bytes, k);
      } else if (b < 0x20) {
        Control(b);
        ++k;
      } else {
        k = Glyph(bytes, k);
      }
    }
  }

  char32_t At(int col, int row) const { return cells_[Idx(col, row)]; }
  ScreenPos Cursor() const { return {col_, row_}; }
  bool Pending() const { return pending_; }
  int beeps = 0;
  std::vector<std::string> faults;

 private:
  size_t Idx(int col, int row) const { return static_cast<size_t>((row - 1) * cols_ + col - 1); }

  size_t Csi(const std::string& s, size_t k) {
    if (k + 1 >= s.size() || s[k + 1] != '[') {
      faults.push_back("ESC without [");
      return k + 1;
    }
    size_t j = k + 2;
    std::string params;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) params += s[j++];
    if (j >= s.size()) {
      faults.push_back("unfinished CSI");
      return j;
    }
    char final = s[j];
    if (final == 'H') {
      int r = 1, c = 1;
      size_t semi = params.find(';');
      if (!params.empty() && semi != 0) r = std::stoi(params.substr(0, semi));
      if (semi != std::string::npos) c = std::stoi(params.substr(semi + 1));
      if (r < 1 || r > rows_ || c < 1 || c > cols_) faults.push_back("CUP outside: " + params);
      row_ = std::clamp(r, 1, rows_);
      col_ = std::clamp(c, 1, cols_);
      pending_ = false;
    } else if (final == 'C' && params.find(';') == std::string::npos) {
      int n = params.empty() ? 1 : std::stoi(params);
      if (pending_) faults.push_back("CUF with a wrap pending");
      if (n < 1 || col_ + n > cols_) faults.push_back("CUF past the last column: " + params);
      col_ = std::min(col_ + n, cols_);
    } else if (final == 'K' && params.empty()) {
      if (pending_) faults.push_back("EL with a wrap pending");
      std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Idx(col_, row_)),
                cells_.begin() + static_cast<std::ptrdiff_t>(Idx(cols_, row_)) + 1, U' ');
    } else if (final == 'J' && params == "2") {
      std::fill(cells_.begin(), cells_.end(), U' ');
    } else {
      faults.push_back(std::string("unexpected CSI ") + params + final);
    }
    return j + 1;
  }

  void Control(unsigned char b) {
    switch (b) {
      case '\r':
        col_ = 1;
        pending_ = false;
        break;
      case '\n':
        if (pending_) faults.push_back("LF with a wrap pending");
        if (row_ == rows_) {
          std::copy(cells_.begin() + cols_, cells_.end(), cells_.begin());
          std::fill(cells_.end() - cols_, cells_.end(), U' ');
        } else {
          ++row_;
        }
        break;
      case '\b':
        if (pending_) faults.push_back("BS with a wrap pending");
        if (col_ > 1) --col_;
        break;
      case '\a':
        ++beeps;
        break;
      default:
        faults.push_back("control byte " + std::to_string(b));
    }
  }

  size_t Glyph(const std::string& s, size_t k) {
    auto b = static_cast<unsigned char>(s[k]);
    int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int m = 1; m < n; ++m) cp = cp << 6 | (static_cast<unsigned char>(s[k + m]) & 0x3F);
    if (pending_) faults.push_back("glyph with a wrap pending");
    cells_[Idx(col_, row_)] = cp;
    if (col_ == cols_) {
      pending_ = true;
    } else {
      ++col_;
    }
    return k + static_cast<size_t>(n);
  }

  int cols_ = 0, rows_ = 0;
  std::vector<char32_t> cells_;
  int col_ = 1, row_ = 1;
  bool pending_ = false;
};

// The model shows the part of the grid around the cursor: on a terminal
// with fewer rows than the grid, the lowest first row that keeps the cursor
// on it (row 1 while the cursor is in the top rows), the same for columns;
// beyond the grid, blanks. The cursor stands on the emulated cursor, no wrap
// pending.
void ExpectShows(const TermModel& term, const Screen& screen, int term_cols, int term_rows) {
  ASSERT_TRUE(term.faults.empty()) << term.faults.front();
  const ScreenPos cursor = screen.Cursor();
  const int left = std::max(1, cursor.col - term_cols + 1);
  const int top = std::max(1, cursor.row - term_rows + 1);
  for (int r = 1; r <= term_rows; ++r) {
    for (int c = 1; c <= term_cols; ++c) {
      const int gc = c + left - 1, gr = r + top - 1;
      const char32_t want = gc <= screen.Cols() && gr <= screen.Rows()
                                ? cp866::ToUnicode(screen.At(gc, gr).ch)
                                : U' ';
      ASSERT_EQ(static_cast<uint32_t>(term.At(c, r)), static_cast<uint32_t>(want))
          << "cell " << c << "," << r << " (view from column " << left << ", row " << top << ")";
    }
  }
  EXPECT_EQ(term.Cursor(), (ScreenPos{cursor.col - left + 1, cursor.row - top + 1}));
  EXPECT_FALSE(term.Pending());
}

std::string RandomPiece(std::mt19937& rng) {
  static const char* const kPieces[] = {"\r\n", "\r", "\n", "\b", "\b \b", " ", "\a"};
  std::string s;
  int n = std::uniform_int_distribution<int>(1, 12)(rng);
  for (int k = 0; k < n; ++k) {
    int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind < 3) {
      s += kPieces[std::uniform_int_distribution<int>(0, 6)(rng)];
    } else if (kind < 5) {
      s += std::string(static_cast<size_t>(std::uniform_int_distribution<int>(1, 90)(rng)),
                       static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng)));
    } else {
      int len = std::uniform_int_distribution<int>(1, 20)(rng);
      for (int m = 0; m < len; ++m) {
        s += static_cast<char>(std::uniform_int_distribution<int>(0x21, 0xFF)(rng));
      }
    }
  }
  return s;
}

TEST(Renderer, RandomScriptsWithResizesShowTheGrid) {
  std::mt19937 rng(20260101);
  for (int run = 0; run < 60; ++run) {
    int cols = run % 2 ? 40 : 80;
    int rows = std::uniform_int_distribution<int>(3, 30)(rng);
    Screen screen(cols, rows);
    int tc = cols + (run % 3 == 0 ? 7 : 0);  // a wider terminal than the grid, sometimes
    int tr = rows;
    Renderer renderer(tc, tr);
    TermModel term(tc, tr);
    screen.ClrScr();
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
      int what = std::uniform_int_distribution<int>(0, 99)(rng);
      std::string out;
      if (what < 4) {
        // A clear, and sometimes output after it, in one frame.
        screen.ClrScr();
        if (what % 2) screen.Put(RandomPiece(rng));
        out = SentFrame(renderer, screen);
      } else if (what < 7) {
        // Resized: to some size, or back to the one that scrolls with LF.
        if (what == 6) {
          tc = cols;
          tr = rows;
        } else {
          tc = std::uniform_int_distribution<int>(10, 100)(rng);
          tr = std::uniform_int_distribution<int>(2, 35)(rng);
        }
        renderer.SetTerminalSize(tc, tr);
        term.Resize(tc, tr);
        out = renderer.Repaint(screen);
      } else {
        // Some pieces of output, each planned as a frame that is never
        // sent, then the frame that is.
        int pieces = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int k = 0; k < pieces; ++k) {
          screen.Put(RandomPiece(rng));
          renderer.Plan(screen);
        }
        out = SentFrame(renderer, screen);
      }
      term.Feed(out);
      ExpectShows(term, screen, tc, tr);
      if (HasFatalFailure() || !term.faults.empty()) return;
    }
  }
}

// A terminal and a renderer side by side, counting the bytes sent.
struct Rig {
  Screen screen;
  Renderer renderer;
  TermModel term;
  std::string last;
  size_t total = 0;

  Rig(int cols, int rows) : screen(cols, rows), renderer(cols, rows), term(cols, rows) {
    screen.ClrScr();
    Frame();
  }
  const std::string& Frame() {
    last = SentFrame(renderer, screen);
    total += last.size();
    term.Feed(last);
    return last;
  }
  const std::string& Put(std::string_view bytes) {
    screen.Put(bytes);
    return Frame();
  }
};

TEST(Renderer, KeyCasesCostTheirOwnBytes) {
  Rig rig(80, 25);
  EXPECT_EQ(rig.last, "\x1b[H\x1b[2J");
  constexpr cp866::Text kPrompt("X центра окружности : ");
  EXPECT_EQ(rig.Put(kPrompt.View()), "X центра окружности : ");  // the trailing blank too
  EXPECT_EQ(rig.Put("5"), "5");
  EXPECT_EQ(rig.Put("\b \b"), "\b \b");
  EXPECT_EQ(rig.Put("7"), "7");
  EXPECT_EQ(rig.Put("\r\n"), "\r\n");
  EXPECT_EQ(rig.Put("\x07"), "\a");
  EXPECT_EQ(rig.Put(""), "");
  // Down to the bottom row, then a line there: its text, then a LF scrolls.
  rig.Put(std::string(23, '\n'));
  ASSERT_EQ(rig.screen.Cursor().row, 25);
  EXPECT_EQ(rig.Put("abc\r\n"), "abc\n\r");
  EXPECT_EQ(rig.Put("\r\n"), "\n");
  // A key into the last cell of the bottom row: glyph, then CR LF scrolls.
  rig.Put(std::string(79, 'q'));
  EXPECT_EQ(rig.Put(cp866::Text("я").View()), "я\r\n");
  // Backspace in column 1 after that wrap: the blank is there already.
  EXPECT_EQ(rig.Put("\b \b"), "");
  ExpectShows(rig.term, rig.screen, 80, 25);
}

TEST(Renderer, OnASmallerTerminalTheViewFollowsTheCursor) {
  Rig rig(80, 25);
  for (int r = 1; r <= 24; ++r) rig.Put(std::string(80, static_cast<char>('A' + r)));
  auto resize = [&](int cols, int rows) {
    rig.renderer.SetTerminalSize(cols, rows);
    rig.term.Resize(cols, rows);
    rig.last = rig.renderer.Repaint(rig.screen);
    rig.term.Feed(rig.last);
  };
  // The cursor on row 25: rows 16 to 25 shown, columns 1 to 30. The clear,
  // 9 rows of 30 with CR LF between them, CR LF to the cursor.
  resize(30, 10);
  ExpectShows(rig.term, rig.screen, 30, 10);
  EXPECT_EQ(rig.renderer.ViewOrigin(), (ScreenPos{1, 16}));
  EXPECT_EQ(rig.last.size(), 7 + 9 * 30 + 8 * 2 + 2);
  // The view's bottom row is the terminal's: a scroll is a LF there.
  EXPECT_EQ(rig.Put("\r\n"), "\n");
  ExpectShows(rig.term, rig.screen, 30, 10);
  // The cursor to column 50: columns 21 to 50 shown.
  rig.Put(std::string(49, 'x'));
  ExpectShows(rig.term, rig.screen, 30, 10);
  EXPECT_EQ(rig.renderer.ViewOrigin(), (ScreenPos{21, 16}));
  // Home again after a clear: rows 1 to 10, columns 1 to 30.
  rig.screen.ClrScr();
  rig.Put("top");
  ExpectShows(rig.term, rig.screen, 30, 10);
  EXPECT_EQ(rig.renderer.ViewOrigin(), (ScreenPos{1, 1}));
  // Back to full size: the whole screen.
  for (int r = 1; r <= 30; ++r) rig.Put("row\r\n");
  resize(80, 25);
  ExpectShows(rig.term, rig.screen, 80, 25);
  EXPECT_EQ(rig.renderer.ViewOrigin(), (ScreenPos{1, 1}));
  // Taller than the grid: the grid's bottom row is not the terminal's, so a
  // scroll is redrawn (a LF on the terminal's bottom row would show in the
  // model as rows moved past the grid's).
  resize(80, 40);
  rig.Put("\r\n");
  ExpectShows(rig.term, rig.screen, 80, 40);
}

// A page over a page: only the cells that differ go out, a row that became
// shorter is erased to its end, and a clear is sent only where it is shorter.
TEST(Renderer, APageOverAPageSendsTheCellsThatDiffer) {
  Rig rig(80, 25);
  auto page = [&](const std::vector<std::string>& rows) {
    rig.screen.ClrScr();
    for (const std::string& r : rows) rig.screen.Put(r + "\r\n");
    return rig.Frame();
  };
  page({"Header", "    1    0.1234    0.5678     1", "    2   -0.1111    0.2222     0"});
  ExpectShows(rig.term, rig.screen, 80, 25);
  // The header stays; a digit in row 2, the sign and a digit in row 3 (the
  // moves between them relative where that is shorter than a CUP).
  std::string out =
      page({"Header", "    1    0.1934    0.5678     1", "    2    0.1111    0.2822     0"});
  ExpectShows(rig.term, rig.screen, 80, 25);
  EXPECT_EQ(out, "\x1b[2;13H9\x1b[3;9H \x1b[13C8\r\n");
  // Shorter rows: the tails erased from their first non-blank cell, not
  // overwritten with blanks.
  out = page({"Header", "    1", "    2    0.1111"});
  ExpectShows(rig.term, rig.screen, 80, 25);
  EXPECT_EQ(out, "\x1b[2;10H\x1b[K\n\x1b[10C\x1b[K\r\n");
  // A screen that has little left in common: cleared, then drawn.
  for (int r = 0; r < 24; ++r) rig.screen.Put(std::string(80, 'z'));
  rig.Frame();
  out = page({"A"});
  ExpectShows(rig.term, rig.screen, 80, 25);
  EXPECT_EQ(out, "\x1b[H\x1b[2JA\n\b");
}

// The whole dialogue and a screenful of listing rows cost at most 1.3 times
// the bytes of the text they leave on the screen.
TEST(Renderer, DialogueBytesStayCloseToTheTextShown) {
  struct RenderIo : ScriptedIo {
    Renderer renderer{80, 25};
    TermModel term{80, 25};
    size_t sent = 0;
    void Show(Screen& screen) override {
      std::string out = SentFrame(renderer, screen);
      sent += out.size();
      term.Feed(out);
    }
  } io;
  Screen screen(80, 25);
  Console con(screen, io);
  con.ClrScr();
  con.WriteLine(cp866::Text("Введите исходные данные:"));
  // The texts themselves must outlive the views of them.
  static constexpr cp866::Text kX("X центра окружности : "), kY("Y центра окружности : ");
  static constexpr cp866::Text kR("Радиус окружности : ");
  static constexpr cp866::Text kA("Сторона треугольника : ");
  const std::string_view prompts[] = {kX, kY, kR, kA};
  io.Type("0\r-1.5\r0.25\r13\b\r");
  for (std::string_view p : prompts) {
    con.WriteStr(p);
    con.ReadReal();
  }
  con.WriteStr(cp866::Text("Сколько точек обсчитывать (не более 1000) : "));
  io.Type("100\r");
  EXPECT_EQ(con.ReadCount(), 100);
  ExpectShows(io.term, screen, 80, 25);
  size_t dialogue_shown = 0;
  for (int r = 1; r <= 25; ++r) {
    dialogue_shown += ToUtf8(Row(screen, r)).size();
  }
  double dialogue_ratio = static_cast<double>(io.sent) / static_cast<double>(dialogue_shown);
  EXPECT_LE(dialogue_ratio, 1.3) << io.sent << " bytes for " << dialogue_shown;

  // Listing rows, scrolling most of the time.
  size_t before = io.sent, listed = 0;
  for (int r = 0; r < 60; ++r) {
    std::string row = "   " + std::to_string(r) + "       -0.123456789     0.5432109876        1";
    listed += row.size();
    con.WriteLine(row);
  }
  ExpectShows(io.term, screen, 80, 25);
  double listing_ratio = static_cast<double>(io.sent - before) / static_cast<double>(listed);
  EXPECT_LE(listing_ratio, 1.3) << io.sent - before << " bytes for " << listed;
  std::printf("dialogue: %zu bytes for %zu shown (%.3f); listing: %.3f\n", before, dialogue_shown,
              dialogue_ratio, listing_ratio);
}

}  // namespace
}  // namespace tochki::test
