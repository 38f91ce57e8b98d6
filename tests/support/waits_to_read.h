// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Whether a process is waiting for its standard input, as the kernel shows
// the system call it is in (/proc/PID/task/TID/syscall): the moment "once
// it is reading", picked without a guess at how long that takes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "support/eventually.h"

namespace tochki::test {

// True once thread `tid` of process `pid` (its main thread when 0) sits in
// read() of descriptor 0, or in poll() or ppoll() whose first descriptor is
// 0 (a non-blocking standard input waited on); false after 10 s without.
inline bool WaitsToRead(pid_t pid, pid_t tid = 0) {
  const std::string task =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid != 0 ? tid : pid);
  const auto polls_standard_input = [&](unsigned long fds) {
    pollfd first{-1, 0, 0};
    const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    if (mem < 0) return true;  // the process's memory is closed to us: its poll will do
    const ssize_t n = pread(mem, &first, sizeof first, static_cast<off_t>(fds));
    close(mem);
    return n != static_cast<ssize_t>(sizeof first) || first.fd == 0;
  };
  const auto in_a_read = [&] {
    std::ifstream f(task + "/syscall");
    long number = -1;
    std::string first_argument;
    if (!(f >> number >> first_argument)) return false;
    const unsigned long argument = std::stoul(first_argument, nullptr, 16);
    if (number == SYS_read && argument == 0) return true;
#ifdef SYS_poll
    if (number == SYS_poll && polls_standard_input(argument)) return true;
#endif
    return number == SYS_ppoll && polls_standard_input(argument);
  };
  return Eventually(in_a_read, std::chrono::seconds(10));
}

// The bytes written into pipe `fd` (either end) and not read yet.
inline int Unread(int fd) {
  int n = -1;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

}  // namespace tochki::test
