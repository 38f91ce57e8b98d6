// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What every fuzz target does on a finding: print the input in hex and what
// was expected against what came out, then abort so libFuzzer keeps the
// input as a crash artifact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tochki::fuzz {

inline std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) {
    s.push_back(kDigits[c >> 4]);
    s.push_back(kDigits[c & 15]);
  }
  return s;
}

inline std::string Hex(const uint8_t* data, size_t size) {
  return Hex(std::string_view(reinterpret_cast<const char*>(data), size));
}

// A visible form of a text: printable ASCII as itself, the rest as \xNN.
inline std::string Shown(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      s.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    }
  }
  return s;
}

[[noreturn]] inline void Fail(const char* what, std::string_view input, const std::string& expected,
                              const std::string& actual) {
  std::fprintf(
      stderr,
      "\n=== FUZZ MISMATCH: %s\ninput (hex): %s\ninput: \"%s\"\nexpected: %s\nactual:   %s\n", what,
      Hex(input).c_str(), Shown(input).c_str(), expected.c_str(), actual.c_str());
  std::abort();
}

}  // namespace tochki::fuzz
