// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// TermView: a terminal emulator (libvterm) fed with what the program sent,
// read back as rows of text, cells and the cursor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace tochki::test {

struct CellInfo {
  std::string text;  // the cell's character as UTF-8 ("" for an empty cell)
  bool default_colours = true;
  bool plain = true;  // no bold, underline, reverse, blink, italic
  int fg_index = -1;  // a foreground set from the 256-colour palette: its entry
};

struct CursorPos {
  int col = 0;  // 1-based
  int row = 0;  // 1-based
  friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

class TermView {
 public:
  TermView(int cols, int rows);
  ~TermView();
  TermView(const TermView&) = delete;
  TermView& operator=(const TermView&) = delete;

  // What the emulated terminal answers (device reports) goes here.
  void SetAnswerSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

  void Feed(std::string_view bytes);
  // The terminal's window made cols x rows, as a terminal emulator's is.
  void Resize(int cols, int rows);

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  // Row r (1-based) as UTF-8, one character per cell, empty cells as blanks.
  std::string Row(int r) const;
  // The same without its trailing blanks.
  std::string RowTrimmed(int r) const;
  CellInfo Cell(int col, int row) const;
  CursorPos Cursor() const;
  int Bells() const { return bells_; }
  // Lines that scrolled off the top of the terminal.
  int ScrolledOff() const { return scrolled_off_; }
  // The whole screen, rows trimmed, for failure messages.
  std::string Dump() const;

 private:
  static int OnBell(void* user);
  static int OnPushLine(int cols, const void* cells, void* user);
  static void OnOutput(const char* s, size_t len, void* user);

  int cols_, rows_;
  VTerm* vt_;
  VTermScreen* screen_;
  int bells_ = 0;
  int scrolled_off_ = 0;
  std::string pending_;  // the start of a UTF-8 character whose rest has not come yet
  std::function<void(std::string_view)> sink_;
};

// One code point as UTF-8.
std::string Utf8(uint32_t cp);

}  // namespace tochki::test
