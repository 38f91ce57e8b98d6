// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/reserved_signals.h"

#include <signal.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace tochki {

namespace {

#ifdef __linux__
// The kernel's signal set is 64 bits on most architectures and 128 on MIPS;
// the system calls refuse any other size.
long WithSetSize(long number, long a, const void* b, void* c) {
  for (long size : {8L, 16L}) {
    const long r = syscall(number, a, b, c, size);
    if (r == 0 || errno != EINVAL) return r;
  }
  return -1;
}
#endif

}  // namespace

bool IsReservedSignal(int sig) {
  struct sigaction probe {};
  return sigaction(sig, nullptr, &probe) < 0 && errno == EINVAL && sig > 0 && sig < NSIG;
}

bool ReadKernelAction(int sig, KernelAction& action) {
#ifdef __linux__
  return WithSetSize(SYS_rt_sigaction, sig, nullptr, action.bytes) == 0;
#else
  (void)sig;
  (void)action;
  return false;
#endif
}

bool SetKernelAction(int sig, const KernelAction& action) {
#ifdef __linux__
  return WithSetSize(SYS_rt_sigaction, sig, action.bytes, nullptr) == 0;
#else
  (void)sig;
  (void)action;
  return false;
#endif
}

bool IsDefaultAction(const KernelAction& action) {
  // The handler comes first in the record, but on MIPS after the flags.
#if defined(__mips__)
  struct Head {
    unsigned int flags;
    void (*handler)(int);
  };
#else
  struct Head {
    void (*handler)(int);
  };
#endif
  static_assert(sizeof(Head) <= sizeof action.bytes);
  Head head{};
  std::memcpy(&head, action.bytes, sizeof head);
  return head.handler == SIG_DFL;
}

void HoldEverySignal() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
#ifdef __linux__
  unsigned char every[16];
  std::memset(every, 0xFF, sizeof every);
  const int saved_errno = errno;
  (void)WithSetSize(SYS_rt_sigprocmask, SIG_BLOCK, every, nullptr);
  errno = saved_errno;
#endif
}

void LetSignalThrough(int sig) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
#ifdef __linux__
  // Bit sig - 1 of the kernel's set, as the kernel numbers it.
  unsigned long bits[2] = {0, 0};
  constexpr int kBits = static_cast<int>(sizeof bits[0]) * 8;
  if (sig > 0 && sig <= 2 * kBits) bits[(sig - 1) / kBits] = 1UL << ((sig - 1) % kBits);
  const int saved_errno = errno;
  (void)WithSetSize(SYS_rt_sigprocmask, SIG_UNBLOCK, bits, nullptr);
  errno = saved_errno;
#endif
}

void RaiseSignal(int sig) {
#ifdef __linux__
  const int saved_errno = errno;
  (void)syscall(SYS_tgkill, getpid(), gettid(), sig);
  errno = saved_errno;
#else
  (void)raise(sig);
#endif
}

}  // namespace tochki
