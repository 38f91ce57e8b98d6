// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// How the targets that check texts for a terminal read them: one UTF-8
// character at a time, and which characters are control characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tochki::fuzz {

// The length of the valid UTF-8 character at s[k] (shortest form, no
// surrogates, up to U+10FFFF; an ASCII byte is one) and its code point;
// 0 when none starts there.
inline size_t Utf8At(std::string_view s, size_t k, uint32_t& cp) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(k);
  size_t n = 0;
  uint32_t least = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (k + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(k + i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(k + i) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// C0, DEL and C1: what a terminal acts on instead of showing.
inline bool ControlCode(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace tochki::fuzz
