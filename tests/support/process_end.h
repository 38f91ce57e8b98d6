// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The tests' process end (support/process_end.cpp), which every unit test
// binary installs: a stop's report on standard output, then the exit code
// modulo 256, as the program's. Like the program's exit sequence, it first
// runs the hook set here, once, the way the program puts its terminal back:
// a test shows the state a stop leaves by writing it there.
#pragma once

namespace tochki::test {

using RestoreHook = void (*)();
void SetRestoreHook(RestoreHook hook);

}  // namespace tochki::test
