// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the targets that make whole runs share: a stop of the run (an
// arithmetic error), which ends the process in the program, unwinds here to
// the target, which skips that run; a reader of the fuzzer's bytes as Reals
// and small numbers, zeros once the input is used up; and the run's head
// and its points of the input's own read from those bytes, in the order
// the corpora were written in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "real/real.h"
#include "run/dot.h"
#include "run/run_state.h"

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

// Bytes 0..30 of a run's input: the four inputs as Real patterns, the
// count (two bytes, little-endian, modulo one more than the table holds),
// the seed (four bytes, little-endian) and a flag of points of the input's
// own. The state is reset first.
struct RunHead {
  uint32_t seed = 0;
  bool own_points = false;
};

inline RunHead ReadRunHead(Reader& r, RunState& s) {
  s = RunState{};
  s.Xc = r.Pattern();
  s.Yc = r.Pattern();
  s.Rc = r.Pattern();
  s.a = r.Pattern();
  const uint16_t lo = r.Byte();
  s.max = static_cast<uint16_t>((lo | r.Byte() << 8) % (PointTable::kSize + 1));
  RunHead head;
  for (int k = 0; k < 4; ++k) head.seed |= uint32_t{r.Byte()} << (8 * k);
  head.own_points = (r.Byte() & 1) != 0;
  return head;
}

// Points of the input's own over the first points, as far as the input
// goes: an X and a Y pattern and a verdict each.
inline void ReadOwnPoints(Reader& r, RunState& s) {
  for (uint16_t k = 1; k <= s.max && r.More(); ++k) {
    s.Tochka[k].X = r.Pattern();
    s.Tochka[k].Y = r.Pattern();
    s.Tochka[k].Flag = static_cast<uint8_t>(r.Byte() % 3);
  }
}

}  // namespace tochki::fuzz
