// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/shown.h"

#include <cstddef>
#include <cstdint>

#include "base/utf8.h"

namespace tochki {

std::string Shown(std::string_view text) {
  static constexpr char kOctal[] = "01234567";
  std::string s;
  s.reserve(text.size());
  const auto escape = [&s](uint8_t byte) {
    s += '\\';
    s += kOctal[byte >> 6];
    s += kOctal[(byte >> 3) & 7];
    s += kOctal[byte & 7];
  };
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<uint8_t>(text[at]);
    const size_t n = utf8::SequenceLength(text, at);
    if (n == 2 && byte == 0xC2 && static_cast<uint8_t>(text[at + 1]) <= 0x9F) {
      escape(byte);
      escape(static_cast<uint8_t>(text[at + 1]));
    } else if (n > 1) {
      s.append(text.substr(at, n));
    } else if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) {
      escape(byte);  // C0, DEL, or a C1 byte outside a character
    } else {
      s += static_cast<char>(byte);
    }
    at += n > 0 ? n : 1;
  }
  return s;
}

}  // namespace tochki
