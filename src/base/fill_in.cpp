// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/fill_in.h"

#include <cstddef>

namespace tochki {

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string s;
  s.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char next = k + 1 < text.size() ? text[k + 1] : '\0';
    const auto n = static_cast<size_t>(next - '1');
    if (text[k] == '%' && next >= '1' && next <= '9' && n < args.size()) {
      s += args.begin()[n];
      ++k;
    } else {
      s += text[k];
    }
  }
  return s;
}

}  // namespace tochki
