// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The numbers 1, 2, 3, ... of a file's points as decimal text, each made
// from the one before by adding 1 to its last digit and carrying, as on a
// counter's wheels: a few instructions a number, where std::to_chars
// divides by 100 for each two digits and works out the length first.
//
//   RowNumber n;       "1"
//   at = n.Put(at);    its digits written at `at`, which has room for
//                      RowNumber::kRoom bytes; where they end
//   n.Next();          "2"
#pragma once

#include <cstddef>
#include <cstring>

namespace tochki {

class RowNumber {
 public:
  static constexpr size_t kRoom = 16;

  // The whole buffer is copied, a copy of fixed size; the bytes after the
  // digits are written over by what comes next, or never taken.
  char* Put(char* at) const {
    std::memcpy(at, digits_, kRoom);
    return at + size_;
  }

  void Next() {
    size_t k = size_;
    while (k > 0 && digits_[k - 1] == '9') digits_[--k] = '0';
    if (k > 0) {
      ++digits_[k - 1];
    } else {
      // All nines, now all zeros: a 1 before them, and one digit more.
      digits_[0] = '1';
      digits_[size_++] = '0';
    }
  }

 private:
  // At most 15 digits; 1000 points take 4.
  char digits_[kRoom] = {'1'};
  size_t size_ = 1;
};

}  // namespace tochki
