// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/process_state.h"

namespace tochki {

// Constant-initialised: in place before any code runs, so a handler may
// reach it at any time.
constinit ProcessState ProcessState::the_one_;

}  // namespace tochki
