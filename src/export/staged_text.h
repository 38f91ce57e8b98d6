// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A file's text built a few kilobytes at a time: each item (a CSV row, a
// point's JSON object) is written through a raw pointer into a buffer of
// fixed size, and the buffer goes into the text when the next item may not
// fit. An append to the std::string for each piece checks its capacity and
// calls memcpy, which for pieces of a few bytes costs more than the
// writing; here a piece of known size is a copy the compiler makes a move
// or two.
//
//   StagedText out(text);       text reserved at about its final size
//   char* at = out.Room(80);    at least 80 bytes may be written from `at`
//   at = Put(at, ",\"x\":");    a literal's characters (without its NUL)
//   out.Done(at);               the bytes before `at` are the text's
//   out.Piece("]}");            a whole piece, at any length
//   out.Flush();                all of it into `text` (before it is used)
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tochki {

class StagedText {
 public:
  // The most an item may ask room for.
  static constexpr size_t kSize = 4096;

  explicit StagedText(std::string& text) : text_(text) {}
  StagedText(const StagedText&) = delete;
  StagedText& operator=(const StagedText&) = delete;

  char* Room(size_t size) {
    assert(size <= kSize);
    if (size > kSize - used_) Flush();
    return staged_ + used_;
  }
  void Done(const char* end) { used_ = static_cast<size_t>(end - staged_); }

  void Piece(std::string_view piece) {
    if (piece.size() > kSize) {
      Flush();
      text_.append(piece);
      return;
    }
    char* at = Room(piece.size());
    std::memcpy(at, piece.data(), piece.size());
    Done(at + piece.size());
  }

  void Flush() {
    text_.append(staged_, used_);
    used_ = 0;
  }

 private:
  std::string& text_;
  char staged_[kSize];
  size_t used_ = 0;
};

// Copies the literal `piece` without its NUL to `at`; where it ends.
template <size_t N>
char* Put(char* at, const char (&piece)[N]) {
  std::memcpy(at, piece, N - 1);
  return at + (N - 1);
}

}  // namespace tochki
