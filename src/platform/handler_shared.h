// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// HandlerShared<T>: a value a signal handler may read or write at any moment
// (and the program's own flow too): a lock-free atomic, which
// async-signal-safe code may use.
//
// What handlers and the exit sequence reach is kept by the file that owns
// it, in one constant-initialised object there, in place before any code
// runs: the handlers, the signal mask, what the handlers noted and the
// terminal's modes to put back in signals.cpp, the frame under way in
// frame_out.cpp, the exit sequence's part in process_end.cpp. Every other
// file asks them. A member of such an object that is not HandlerShared is
// written by the program's own flow only, before the handlers that read it
// act on it or with every signal held; handlers only read it.
#pragma once

#include <atomic>

namespace tochki {

template <class T>
requires(std::atomic<T>::is_always_lock_free) using HandlerShared = std::atomic<T>;

}  // namespace tochki
