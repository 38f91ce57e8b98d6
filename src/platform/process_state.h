// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ProcessState: everything a signal handler or the exit sequence reads, in
// one object. There is exactly one, ProcessState::The(), constant-initialised
// so it is in place before any code runs; it cannot be copied, moved or made
// anywhere else. Everything else the run holds is a value owned by main and
// passed down.
//
// The type of each member says who may touch it:
//   HandlerShared<T>  a handler may read or write it at any moment (and the
//                     program's own flow too): a lock-free atomic, which
//                     async-signal-safe code may use;
//   a plain member    written by the program's own flow only, before the
//                     handlers that read it are installed or with every
//                     signal held; handlers and the exit sequence only read
//                     it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace tochki {

// A member that a signal handler may touch at any moment.
template <class T>
requires(std::atomic<T>::is_always_lock_free) using HandlerShared = std::atomic<T>;

// The terminal's part: its descriptor and the modes found on it
// (platform/terminal.h).
struct TerminalState {
  int tty = -1;                         // -1: no terminal (a batch run, or before Open)
  termios saved{};                      // the modes found at start
  HandlerShared<bool> started{false};   // the run has taken the terminal
  HandlerShared<bool> put_back{false};  // the restore has run
  HandlerShared<bool> raw{false};       // the modes are this run's raw ones, to be put back
  // The frame under way to the terminal and how many of its bytes the
  // terminal has taken (platform/frame_out.h).
  HandlerShared<const std::string*> frame{nullptr};
  HandlerShared<size_t> frame_sent{0};
};

// A signal's action as the kernel holds it, copied whole: its layout is
// the architecture's (platform/reserved_signals.h).
struct KernelAction {
  alignas(16) unsigned char bytes[64] = {};
};

// The signals' part (platform/signals.h).
struct SignalState {
  // Every signal number the system has, real-time ones included, is a
  // slot: signal sig's saved handler is old_actions[sig].
  static constexpr int kSlots = NSIG;
  // The alternate stack the handlers of the crash signals run on, so that
  // a stack overflow can still put the terminal back.
  static constexpr size_t kAltStackSize = size_t{64} * 1024;

  struct sigaction old_actions[kSlots] = {};  // the handlers replaced
  bool replaced[kSlots] = {};
  // The numbers the C library keeps for itself, taken through the system
  // call (platform/reserved_signals.h): the actions found, as the kernel
  // holds them, and which were replaced.
  KernelAction kernel_old[kSlots] = {};
  bool kernel_replaced[kSlots] = {};
  void* alt_stack = nullptr;  // mapped when the handlers are installed
};

// The exit sequence's part (platform/process_end.h).
struct ExitState {
  static constexpr size_t kLateFaultsSize = 4096;

  // Run once, first, by the exit sequence: the terminal's restore.
  HandlerShared<void (*)()> restore{nullptr};
  // Where the run-time report goes: standard output, or standard error.
  HandlerShared<int> report_fd{1};
  // The late faults' lines. Written in the main flow only, the bytes first
  // and then, behind a signal fence, the length that covers them, so the
  // exit sequence (which may run in a handler) reads only whole lines.
  char late_faults[kLateFaultsSize] = {};
  HandlerShared<size_t> late_length{0};
};

class ProcessState {
 public:
  static ProcessState& The() { return the_one_; }

  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;

  TerminalState terminal;
  SignalState signals;
  ExitState exit;

 private:
  constexpr ProcessState() = default;
  static ProcessState the_one_;
};

}  // namespace tochki
