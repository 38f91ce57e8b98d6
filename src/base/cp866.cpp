// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/cp866.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tochki::cp866 {

int AppendUtf8(uint8_t byte, std::string& out) {
  return utf8::Append(kToUnicode[byte], out);
}

namespace {

// Bytes 0..31 and 127 stand for glyphs too, so only 32..126 are their own
// UTF-8.
bool OwnUtf8(char c) {
  return c >= 0x20 && c < 0x7F;
}

// OwnUtf8 for each of the eight bytes of a word at once. With the top bit
// of each byte cleared (low7 = b & 0x7F, 0..127), adding 1 sets that bit
// only for 127, and adding 0x60 sets it exactly for 32 and above; neither
// sum passes 0xDF, so no carry reaches the next byte. A byte is its own
// UTF-8 when its own top bit is clear, the first sum's is clear and the
// second's is set.
bool OwnUtf8(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = kOnes * 0x80;
  const uint64_t low7 = word & ~kTops;
  return ((word | (low7 + kOnes) | ~(low7 + kOnes * 0x60)) & kTops) == 0;
}

uint64_t WordAt(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Every byte of `text` its own UTF-8: eight bytes a step, the last step
// on the last eight bytes (which may look at some again).
bool AllOwnUtf8(std::string_view text) {
  if (text.size() < 8)
    return std::all_of(text.begin(), text.end(), [](char c) { return OwnUtf8(c); });
  for (size_t at = 0; at + 8 < text.size(); at += 8) {
    if (!OwnUtf8(WordAt(text, at))) return false;
  }
  return OwnUtf8(WordAt(text, text.size() - 8));
}

}  // namespace

void AppendUtf8(std::string_view text, std::string& out) {
  if (AllOwnUtf8(text)) {
    out.append(text);
    return;
  }
  for (char c : text) AppendUtf8(static_cast<uint8_t>(c), out);
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

}  // namespace tochki::cp866
