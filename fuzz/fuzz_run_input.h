// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the targets that make whole runs share: a stop of the run (an
// arithmetic error), which ends the process in the program, unwinds here to
// the target, which skips that run; and a reader of the fuzzer's bytes as
// Reals and small numbers, zeros once the input is used up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "real/real.h"

namespace tochki::fuzz {

struct Stopped {};
[[noreturn]] inline void ThrowOnEnd(int /*code*/, const char* /*report*/, int /*length*/) {
  throw Stopped{};
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  Real Pattern() {
    std::array<uint8_t, 6> b;
    for (uint8_t& x : b) x = Byte();
    return Real::FromBytes(b);
  }
  bool More() const { return at < size; }
};

}  // namespace tochki::fuzz
