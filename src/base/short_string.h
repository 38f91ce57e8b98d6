// SPDX-License-Identifier: MIT
// ShortString: a text of at most 255 one-byte characters (code page 866).
// Storing or appending a longer result keeps its first 255 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tochki {

class ShortString {
 public:
  static constexpr int kMax = 255;

  ShortString() = default;
  explicit ShortString(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    len_ = 0;
    Append(text);
  }
  void Append(std::string_view text) {
    for (char c : text) {
      if (len_ == kMax) break;
      data_[len_++] = c;
    }
  }
  void Append(const ShortString& other) { Append(other.View()); }

  std::string_view View() const { return std::string_view(data_.data(), len_); }
  int Length() const { return len_; }

 private:
  std::array<char, kMax> data_{};
  uint8_t len_ = 0;
};

}  // namespace tochki
