// Rezult: the verdict of one point against one constraint "Param <= Z".
#pragma once

#include <cstdint>

#include "driver/run_state.h"
#include "real/real.h"

namespace tochki {

// 0 when Param > Z; 2 when Param = Z; when Param < Z, 2 if the current
// point (Tochka[i], i from the state) already holds 2, else 1. Exact
// comparisons; reads the state, writes nothing.
uint8_t Rezult(const RunState& state, Real Z, Real Param);

}  // namespace tochki
