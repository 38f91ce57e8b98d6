// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A text's placeholders filled in: for a translated sentence (the
// translator moves the placeholders where the language puts them), and for
// any message made of a whole sentence and the words that go in it. Every
// message of the program has this one form, "%1" to "%9", so a translator
// meets no other (no printf directive, no pieces to glue).
//
//   FillIn(text, {a, b, ...})  "%1" to "%9" are args[0] to args[8]
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tochki {

// `text` with its placeholders filled in, in one pass: "%1" to "%9" stand
// for args[0] to args[8]. What is put in is never read again, so a '%' in
// an argument is only text; a placeholder with no argument, and any other
// '%', stay as they are.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace tochki
