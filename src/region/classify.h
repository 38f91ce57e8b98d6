// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The classification phase: draws max points into Tochka and gives each its
// verdict against the triangle-minus-disc region by the chain of base, left,
// right and circle tests, each judged by Rezult.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace tochki {

// Seeds the generator with `seed`, then for i = 1 to max (taken once):
// two draws, X first, and the tests, each verdict stored at once, stopping
// at the first 0. Real arithmetic throughout, so a result beyond the Real
// range stops the run with 205 at the first point that reaches it.
// max must not exceed 1000 (the table's size).
void Classify(RunState& state, uint32_t seed);

}  // namespace tochki
