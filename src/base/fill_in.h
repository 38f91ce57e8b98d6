// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A text's placeholders filled in: for a translated sentence (the
// translator moves the placeholders where the language puts them), and for
// any message made of a whole sentence and the words that go in it.
//
//   FillIn(text, {a, b, ...})  "%1" to "%9" are args[0] to args[8], "%s"
//                              args[0]
//   WithArg(text, arg)         a text with one "%s" in it
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tochki {

// `text` with its placeholders filled in, in one pass: "%1" to "%9" stand
// for args[0] to args[8], and "%s" for args[0] (a text with one string in
// it). What is put in is never read again, so a '%' in an argument is only
// text; a placeholder with no argument, and any other '%', stay as they are.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> args);

// `text` with its "%s" replaced by `arg`: for a translated text with one
// string in it (not printf, so a '%' in `arg` is only text).
inline std::string WithArg(std::string_view text, std::string_view arg) {
  return FillIn(text, {arg});
}

}  // namespace tochki
