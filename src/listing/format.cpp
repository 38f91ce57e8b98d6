// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "listing/format.h"

#include <string_view>

#include "base/digits.h"

namespace tochki {

char* PutIntText(int32_t value, char* end) {
  const uint32_t mag = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* p = PutDecimal(mag, 1, end);
  if (value < 0) *--p = '-';
  return p;
}

ShortString IntToText(int32_t value, int width) {
  char buf[16];
  char* end = buf + sizeof buf;
  const char* p = PutIntText(value, end);
  return RightAligned(std::string_view(p, static_cast<size_t>(end - p)), width);
}

}  // namespace tochki
