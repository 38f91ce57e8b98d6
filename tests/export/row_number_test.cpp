// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The counter's text against std::to_chars for every number from 1 to a
// million, far past the largest number of points, so across each carry into
// a new digit up to the seventh.
#include "export/row_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string_view>

namespace tochki::test {
namespace {

std::string_view Text(const RowNumber& n, char (&buffer)[RowNumber::kRoom]) {
  return {buffer, static_cast<size_t>(n.Put(buffer) - buffer)};
}

TEST(RowNumberTest, CountsAsToChars) {
  RowNumber n;
  char got[RowNumber::kRoom];
  char want[16];
  for (uint64_t k = 1; k <= 1000000; ++k, n.Next()) {
    const std::string_view w(want,
                             static_cast<size_t>(std::to_chars(want, want + 16, k).ptr - want));
    ASSERT_EQ(Text(n, got), w) << k;
  }
}

}  // namespace
}  // namespace tochki::test
