// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A sentence's placeholders filled in one pass: in any order, and what goes
// in never read again.
#include "base/fill_in.h"

#include <gtest/gtest.h>

#include <string>

namespace tochki::test {
namespace {

TEST(FillIn, PutsEachArgumentWhereItsPlaceholderStands) {
  EXPECT_EQ(FillIn("'%1' and '%2' name '%3'", {"a", "b", "c"}), "'a' and 'b' name 'c'");
  EXPECT_EQ(FillIn("%2 before %1, %1 again", {"x", "y"}), "y before x, x again");
  EXPECT_EQ(FillIn("cannot open: %1", {"No such file"}), "cannot open: No such file");
  // What is put in is only text: its '%' is not read again.
  EXPECT_EQ(FillIn("%1 %2", {"%2", "b"}), "%2 b");
  EXPECT_EQ(FillIn("name %1.", {"100%1"}), "name 100%1.");
  // A placeholder with no argument, any other '%' (a printf directive is
  // not a placeholder), and a '%' at the end stay as they are.
  EXPECT_EQ(FillIn("%1 %2 %0 %% %d %", {"a"}), "a %2 %0 %% %d %");
  EXPECT_EQ(FillIn("%s", {"a"}), "%s");
}

}  // namespace
}  // namespace tochki::test
