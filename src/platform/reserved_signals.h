// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The signal numbers the C library keeps for its own threads (32 and 33
// with glibc on Linux, between the classic signals and SIGRTMIN). Its
// sigaction refuses them, yet a `kill -32` ends the process all the same, by
// their default action, and would leave the terminal raw. This program has
// one thread and uses neither, so on Linux they are taken through the
// rt_sigaction system call itself.
//
// Nothing of the kernel's record of an action is built here: a record is
// read from a signal whose action the C library set (the handler, the
// flags, the restorer the kernel needs to return from a handler, the mask)
// and written whole to the reserved number. Only the place of the handler
// in the record is known, to tell the default action.
#pragma once

namespace tochki {

// A signal's action as the kernel holds it, copied whole: its layout is the
// architecture's.
struct KernelAction {
  alignas(16) unsigned char bytes[64] = {};
};

// sigaction refuses `sig` as one the C library keeps.
bool IsReservedSignal(int sig);

// The kernel's action for `sig`, read or set through the system call; false
// where there is none (not Linux) or the kernel refuses. Async-signal-safe.
bool ReadKernelAction(int sig, KernelAction& action);
bool SetKernelAction(int sig, const KernelAction& action);

// The action is the default one.
bool IsDefaultAction(const KernelAction& action);

// Holds back every signal, the reserved numbers too (the C library's
// sigprocmask leaves those out). Async-signal-safe.
void HoldEverySignal();
// Lets `sig` through again, a reserved number too. Async-signal-safe.
void LetSignalThrough(int sig);
// Sends `sig` to this thread, a reserved number too (the C library's raise
// refuses those). Async-signal-safe.
void RaiseSignal(int sig);

}  // namespace tochki
