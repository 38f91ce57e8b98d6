// SPDX-License-Identifier: MIT
// The process-wide state of the terminal: what the signal handlers and the
// exit sequence's restore reach, so it cannot belong to a Terminal. There is
// exactly one, TerminalState::The(); it cannot be copied and no other can be
// made.
#pragma once

#include <signal.h>
#include <termios.h>

#include <atomic>
#include <string>

namespace tochki {

class TerminalState {
 public:
  // Every signal number the system has, real-time ones included, is a
  // slot: signal sig's saved handler is old_actions[sig].
  static constexpr int kSignalSlots = NSIG;
  // The alternate stack the handlers of the crash signals run on, so that
  // a stack overflow can still put the terminal back.
  static constexpr int kAltStackSize = 64 * 1024;

  static TerminalState& The() { return the_one_; }

  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  // Sets the terminal's modes; works from a background process group too.
  void SetModes(const termios& t) const;
  // The modes found at start, made raw: no echo, no line editing, no
  // signals from keys, no output processing, 8-bit bytes, one byte a read.
  termios RawModes() const;

  int tty = -1;
  int pipe[2] = {-1, -1};  // self-pipe: handlers write, the main flow reads
  termios saved{};         // the modes found at start
  volatile sig_atomic_t started = 0;
  volatile sig_atomic_t put_back = 0;
  volatile sig_atomic_t raw = 0;    // the modes are this run's raw ones, to be put back
  volatile sig_atomic_t conts = 0;  // SIGCONTs so far
  volatile sig_atomic_t winch = 0;
  volatile sig_atomic_t tstp = 0;
  volatile sig_atomic_t cont = 0;
  // The frame under way to the terminal and how many of its bytes the
  // terminal has taken (platform/frame_out.h).
  std::atomic<const std::string*> frame{nullptr};
  volatile sig_atomic_t frame_sent = 0;
  struct sigaction old_actions[kSignalSlots] = {};  // the handlers replaced
  bool replaced[kSignalSlots] = {};

 private:
  constexpr TerminalState() = default;
  static TerminalState the_one_;
};

}  // namespace tochki
