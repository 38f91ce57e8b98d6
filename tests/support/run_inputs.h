// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A run's four inputs as doubles, and the program's state made from them,
// each rounded to a Real: the set-up the classification and the picture
// tests share.
#pragma once

#include <cstdint>

#include "run/run_state.h"

namespace tochki::test {

struct Inputs {
  double Xc, Yc, Rc, a;
};

inline RunState MakeState(const Inputs& in, uint16_t max) {
  RunState s;
  s.Xc = Real::FromDouble(in.Xc);
  s.Yc = Real::FromDouble(in.Yc);
  s.Rc = Real::FromDouble(in.Rc);
  s.a = Real::FromDouble(in.a);
  s.max = max;
  return s;
}

}  // namespace tochki::test
