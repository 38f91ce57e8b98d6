// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Rezult: the verdict of one point against one constraint "Param <= Z".
#pragma once

#include <cstdint>

#include "real/real.h"
#include "run/run_state.h"

namespace tochki {

// 0 when Param > Z; 2 when Param = Z; when Param < Z, 2 if the current
// point (Tochka[i], i from the state) already holds 2, else 1. Exact
// comparisons; reads the state, writes nothing. Inline: it runs up to four
// times a point in the classification loop.
inline uint8_t Rezult(const RunState& state, Real Z, Real Param) {
  const int order = Compare(Param, Z);
  if (order > 0) return 0;
  if (order == 0) return 2;
  // Met strictly: a boundary verdict from an earlier test of the point stays.
  return state.Tochka[state.i].Flag == 2 ? 2 : 1;
}

}  // namespace tochki
