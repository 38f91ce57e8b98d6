#include "region/rezult.h"

namespace tochki {

uint8_t Rezult(const RunState& state, Real Z, Real Param) {
  const int order = Compare(Param, Z);
  if (order > 0) return 0;
  if (order == 0) return 2;
  // Met strictly: a boundary verdict from an earlier test of the point stays.
  return state.Tochka[state.i].Flag == 2 ? 2 : 1;
}

}  // namespace tochki
