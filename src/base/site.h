// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Site: the place in the source of a step that can stop the run, and the
// Location ("SSSS:OOOO") that the run-time report shows for it.
//
// A Site is captured as a default argument at the call, so every arithmetic
// step and every CheckConsole call reports a location of its own, and the same
// step always the same one (it depends on the file name, line and column
// only, not on where the binary was loaded or in which folder it was built).
#pragma once

#include <cstdint>
#if !defined(__clang__)
#include <source_location>
#endif

namespace tochki {

struct Location {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const Location&, const Location&) = default;
};

struct Site {
  const char* file = "";
  uint32_t line = 0;
  uint32_t column = 0;

#if defined(__clang__)
  static constexpr Site Here(const char* f = __builtin_FILE(), uint32_t l = __builtin_LINE(),
                             uint32_t c = __builtin_COLUMN()) {
    return Site{f, l, c};
  }
#else
  static constexpr Site Here(std::source_location s = std::source_location::current()) {
    return Site{s.file_name(), s.line(), s.column()};
  }
#endif
};

// The location shown for a site: a 32-bit FNV-1a hash of the file's base
// name, line and column, split into a segment (high 16 bits) and an offset.
Location LocationOf(const Site& site);

}  // namespace tochki
