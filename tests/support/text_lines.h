// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A text cut into lines, for the tests that read a program's output, a
// file or a screen dump line by line.
//
//   Split(text, end)  the pieces between the separators `end`, the one after
//                     the last separator included (empty when `text` ends
//                     with `end`): "a\nb\n" gives "a", "b", ""
//   Lines(text)       its lines, each ended by LF but perhaps the last, as
//                     std::getline reads them: "a\nb\n" gives "a", "b"
//   Chars(line)       its UTF-8 characters, each a lead byte and the
//                     continuation bytes after it (read here, not by the
//                     program's own reader)
#pragma once

#include <string>
#include <vector>

namespace tochki::test {

inline std::vector<std::string> Split(const std::string& text, const std::string& end) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size()) {
    pieces.push_back(text.substr(from, at - from));
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, "\n");
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

inline std::vector<std::string> Chars(const std::string& line) {
  std::vector<std::string> chars;
  for (size_t k = 0; k < line.size();) {
    size_t n = 1;
    while (k + n < line.size() && (static_cast<unsigned char>(line[k + n]) & 0xC0) == 0x80) ++n;
    chars.push_back(line.substr(k, n));
    k += n;
  }
  return chars;
}

}  // namespace tochki::test
