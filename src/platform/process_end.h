// SPDX-License-Identifier: MIT
// The process end of the exit sequence (base/stop.h): the run-time report
// written to standard output, then _exit with the code modulo 256.
#pragma once

namespace tochki {

// Installs it; main does so first thing, and so does any process that may
// stop (the tests' children).
void InstallProcessEnd();

}  // namespace tochki
