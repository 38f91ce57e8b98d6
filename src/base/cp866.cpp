// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/cp866.h"

#include <algorithm>

namespace tochki::cp866 {

int AppendUtf8(uint8_t byte, std::string& out) {
  return utf8::Append(kToUnicode[byte], out);
}

void AppendUtf8(std::string_view text, std::string& out) {
  // Bytes 0..31 and 127 stand for glyphs too, so only 32..126 are copied as
  // they are.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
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
