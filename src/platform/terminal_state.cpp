// SPDX-License-Identifier: MIT
#include "platform/terminal_state.h"

#include <cerrno>

namespace tochki {

// Constant-initialised: in place before any code runs, so a handler may
// reach it at any time.
constinit TerminalState TerminalState::the_one_;

void TerminalState::SetModes(const termios& t) const {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  while (tcsetattr(tty, TCSANOW, &t) < 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

termios TerminalState::RawModes() const {
  termios t = saved;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace tochki
