// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/process_state.h"

#include <cerrno>

namespace tochki {

// Constant-initialised: in place before any code runs, so a handler may
// reach it at any time.
constinit ProcessState ProcessState::the_one_;

bool TerminalState::SetModes(const termios& t) const {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  int r;
  while ((r = tcsetattr(tty, TCSANOW, &t)) < 0 && errno == EINTR) {
  }
  const int saved_errno = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = saved_errno;
  return r == 0;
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
