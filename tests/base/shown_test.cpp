// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A name or an argument in a message: every control character escaped
// (C0, DEL, and C1 in UTF-8 or as a lone byte 0x80..0x9F), everything else
// as typed, well-formed UTF-8 or not.
#include "base/shown.h"

#include <gtest/gtest.h>

#include <string>

namespace tochki {
namespace {

TEST(Shown, EscapesEveryControlCharacterAndNothingElse) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"p.csv", "p.csv"},
      {"a\033[2Jb", "a\\033[2Jb"},
      {std::string("\0\x1f\x7f", 3), "\\000\\037\\177"},
      // U+009B (CSI) and U+0085 (NEL) in UTF-8: both bytes escaped.
      {"x\xc2\x9b"
       "2J",
       "x\\302\\2332J"},
      {"\xc2\x85", "\\302\\205"},
      // A lone C1 byte: a command to a terminal of 8-bit characters.
      {"\x9b"
       "2J",
       "\\2332J"},
      {"\xe2\x80", "\xe2\\200"},  // a cut character: its lone continuation byte
      // Printable UTF-8, U+00A0 just past C1, a byte that starts no
      // character and an overlong form's lead: as typed.
      {"\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb", "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb"},
      {"\xc2\xa0\xe2\x82\xac\xf0\x9f\x99\x82", "\xc2\xa0\xe2\x82\xac\xf0\x9f\x99\x82"},
      {"\xff\xc0", "\xff\xc0"},
      {"\xc0\x9b", "\xc0\\233"},          // overlong ESC [: its second byte alone
      {"\xed\xa0\x80", "\xed\xa0\\200"},  // a surrogate is no character; 0x80 alone is C1
      {"%s\\", "%s\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace tochki
