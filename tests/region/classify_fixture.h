// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Shared set-up of the classification tests: the program's state and the
// reference's inputs from the same four numbers, each rounded to a Real.
#pragma once

#include <cstdint>

#include "run/run_state.h"
#include "support/classify_reference.h"
#include "support/run_inputs.h"

namespace tochki::test {

inline RefInputs MakeRefInputs(const Inputs& in) {
  const RunState s = MakeState(in, 0);
  return RefInputs{s.Xc.ToDouble(), s.Yc.ToDouble(), s.Rc.ToDouble(), s.a.ToDouble()};
}

// The seed whose first draw leaves the generator in `state`.
inline uint32_t SeedBefore(uint32_t state) {
  constexpr uint32_t kInverse = 3645876429u;  // 134775813^-1 mod 2^32
  return (state - 1u) * kInverse;
}

}  // namespace tochki::test
