// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ShortString: a text of at most 255 one-byte characters (code page 866).
// Storing or appending a longer result keeps its first 255 bytes.
// RightAligned(text, width): the text with blanks in front up to `width`
// characters, the way every number stands in its field; a longer text whole.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tochki {

class ShortString {
 public:
  static constexpr int kMax = 255;

  ShortString() = default;
  explicit ShortString(std::string_view text) { Assign(text); }
  // Only the text is copied, not the room after it.
  ShortString(const ShortString& other) { Assign(other.View()); }
  ShortString& operator=(const ShortString& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  ~ShortString() = default;

  void Assign(std::string_view text) {
    len_ = 0;
    Append(text);
  }
  void Append(std::string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kMax - len_));
    std::copy_n(text.data(), n, data_.data() + len_);
    len_ = static_cast<uint8_t>(len_ + n);
  }
  void Append(const ShortString& other) { Append(other.View()); }

  std::string_view View() const { return std::string_view(data_.data(), len_); }
  int Length() const { return len_; }

 private:
  // Nothing reads past len_, so nothing zeroes or copies the room there:
  // the listing makes four of these a row.
  std::array<char, kMax> data_;
  uint8_t len_ = 0;
};

inline ShortString RightAligned(std::string_view text, int width) {
  static constexpr std::string_view kBlanks =
      "                                                                                "
      "                                                                                "
      "                                                                                "
      "               ";
  static_assert(kBlanks.size() == ShortString::kMax);
  ShortString s;
  const int pad = width - static_cast<int>(text.size());
  if (pad > 0) s.Append(kBlanks.substr(0, static_cast<size_t>(pad)));
  s.Append(text);
  return s;
}

}  // namespace tochki
