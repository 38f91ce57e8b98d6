// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/signals.h"

#include <signal.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <iterator>
#include <string>

#include "base/stop.h"
#include "platform/complaint.h"
#include "platform/frame_out.h"
#include "platform/handler_shared.h"
#include "platform/reserved_signals.h"

namespace tochki {

namespace {

// What the run does with a signal.
enum class Act {
  kLeave,      // not caught: its default does not end the process, or it cannot be caught
  kNote,       // a flag and a byte on the self-pipe
  kExit255,    // the operating system's Ctrl-C
  kExitSigno,  // 128 + the signal
  kStop200,    // the processor's divide-error trap
  kIgnore,     // SIGPIPE
  kEnd,        // the terminal put back, then the signal's own default
};

// The signals whose default action does not end a process are few and fixed
// by the system (ignore: SIGCHLD, SIGURG, SIGWINCH, SIGCONT; stop: SIGSTOP,
// SIGTSTP, SIGTTIN, SIGTTOU); every other one, however many real-time
// signals there are, ends it. The stops keep their job-control meaning: the
// ones a program may catch stop it with the terminal put back (Suspend).
Act ActFor(int sig) {
  switch (sig) {
    case SIGWINCH:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
      return Act::kNote;
    case SIGINT:
      return Act::kExit255;
    case SIGTERM:
    case SIGHUP:
      return Act::kExitSigno;
    case SIGFPE:
      return Act::kStop200;
    case SIGPIPE:
    case SIGXFSZ:
      return Act::kIgnore;
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
#ifdef SIGINFO
    case SIGINFO:
#endif
      return Act::kLeave;
    default:
      return Act::kEnd;
  }
}

// The signals of a fault in the program itself (and the resizes and
// continues it must see): taken even if ignored at start, as ignoring them
// cannot keep the process alive. Any other signal ignored at start, as a
// user ends a job with (nohup, a background job's SIGINT), stays ignored.
bool TakenEvenIfIgnored(int sig) {
  switch (sig) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGABRT:
    case SIGFPE:
    case SIGTRAP:
    case SIGSYS:
    case SIGWINCH:
    case SIGCONT:
      return true;
    default:
      return false;
  }
}

// What the handlers that only note a signal hand the program's flow, and
// nothing else touches: a flag for each such signal, taken as it is handed
// out (TakeNoted), so none is acted on twice nor lost between a look and a
// clear; which stop signal came last (the process stops by it, so the
// shell says why); the count of SIGCONTs, by which WaitForeground tells
// that a stop happened; and the descriptor a byte goes to for each, to wake
// a poll.
struct NotedState {
  // Indexed by Noted.
  HandlerShared<bool> flags[4] = {false, false, false, false};
  HandlerShared<int> stop_signal{SIGTSTP};
  HandlerShared<int> conts{0};
  HandlerShared<int> wake_fd{-1};
};
constinit NotedState noted;

void OnInterrupt(int) {
  RestoreTerminal();
  ExitProgram(255);
}

void OnEnd(int sig) {
  RestoreTerminal();
  ExitProgram(128 + sig);
}

void OnDivideError(int) {
  RestoreTerminal();
  RuntimeStop(200, Site::Here());
}

// SIGWINCH comes from the kernel (si_code SI_KERNEL) only when the
// terminal's size has changed, if only to change back before the program
// looked; sent by kill() it may change nothing.
void Note(int sig, siginfo_t* info, void*) {
  int saved_errno = errno;
  if (sig == SIGWINCH && info != nullptr && info->si_code == SI_KERNEL)
    noted.flags[static_cast<int>(Noted::kSizeChanged)] = true;
  if (sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU) {
    noted.stop_signal = sig;
    noted.flags[static_cast<int>(Noted::kStop)] = true;
  }
  if (sig == SIGCONT) {
    noted.flags[static_cast<int>(Noted::kContinued)] = true;
    noted.conts.fetch_add(1);
  }
  if (sig == SIGWINCH) noted.flags[static_cast<int>(Noted::kResized)] = true;
  char b = static_cast<char>(sig);
  (void)!write(noted.wake_fd, &b, 1);
  errno = saved_errno;
}

// The handlers replaced, so that each can be put back, and the alternate
// stack the crash signals' handlers run on.
struct SignalState {
  // Every signal number the system has, real-time ones included, is a
  // slot: signal sig's saved handler is old_actions[sig].
  static constexpr int kSlots = NSIG;
  // So that a stack overflow can still put the terminal back.
  static constexpr size_t kAltStackSize = size_t{64} * 1024;

  struct sigaction old_actions[kSlots] = {};
  bool replaced[kSlots] = {};
  // The numbers the C library keeps for itself, taken through the system
  // call (platform/reserved_signals.h): the actions found, as the kernel
  // holds them, and which were replaced.
  KernelAction kernel_old[kSlots] = {};
  bool kernel_replaced[kSlots] = {};
  void* alt_stack = nullptr;  // mapped when the handlers are installed
};
constinit SignalState taken;

// The terminal as job control and the restore keep it.
struct TerminalState {
  int tty = -1;                         // -1: no terminal (a batch run, or before UseTerminal)
  termios saved{};                      // the modes found at start
  HandlerShared<bool> started{false};   // the run has taken the terminal
  HandlerShared<bool> put_back{false};  // the restore has run
  HandlerShared<bool> raw{false};       // the modes are this run's raw ones, to be put back
};
constinit TerminalState terminal;

// Sets the terminal's modes; works from a background process group too
// (SIGTTOU held meanwhile). False (errno set) when the terminal took none of
// them: it has gone away.
[[nodiscard]] bool SetModes(const TerminalState& t, const termios& modes) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  int r;
  while ((r = tcsetattr(t.tty, TCSANOW, &modes)) < 0 && errno == EINTR) {
  }
  const int saved_errno = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = saved_errno;
  return r == 0;
}

// The modes found at start, made raw: no echo, no line editing, no signals
// from keys, no output processing, 8-bit bytes, one byte a read.
termios RawModes(const TerminalState& t) {
  termios raw = t.saved;
  raw.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// The process ends by `sig` itself, with its default action (a core dump,
// say), so whoever waits for it sees what ended it.
[[noreturn]] void DieOf(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  if (taken.kernel_replaced[sig]) {
    (void)SetKernelAction(sig, taken.kernel_old[sig]);  // taken only where it was the default
  } else {
    sigaction(sig, &dfl, nullptr);
  }
  LetSignalThrough(sig);
  RaiseSignal(sig);
  _exit(128 + sig);
}

// The signals a fault in the program raises, a stack overflow among them:
// their handler runs on the alternate stack, as the stack the fault came
// from may have no room left. Every other handler runs on the stack it
// interrupted.
bool MayComeFromAnOverflow(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGABRT;
}

// Not built with the address checker's hooks: the one it puts before a call
// that never returns, run on the alternate stack, asks the C library for the
// bounds of the thread's stack, which allocates memory; in a handler that
// interrupted an allocation the process would wait for the allocator's lock
// for ever. On the interrupted stack (the other handlers) the hook takes the
// bounds it keeps itself.
__attribute__((no_sanitize("address"))) void OnFatal(int sig) {
  RestoreTerminal();
  DieOf(sig);
}

// For the last wait of the process: the terminal is back, nothing is left
// to undo.
void EndNow(int sig) {
  _exit(sig == SIGINT ? 255 : 128 + sig);
}

struct sigaction ActionFor(int sig, Act act) {
  struct sigaction sa {};
  // A handler that ends the run runs with every signal held.
  sigfillset(&sa.sa_mask);
  sa.sa_flags = MayComeFromAnOverflow(sig) ? SA_ONSTACK : 0;
  switch (act) {
    case Act::kNote:
      sa.sa_sigaction = Note;
      // A read of the terminal from the background makes the kernel send
      // SIGTTIN, and would do so again and again if restarted: the read
      // fails (EINTR) instead, and the flow acts on the stop.
      sa.sa_flags = SA_SIGINFO | (sig == SIGTTIN || sig == SIGTTOU ? 0 : SA_RESTART);
      sigemptyset(&sa.sa_mask);
      break;
    case Act::kExit255:
      sa.sa_handler = OnInterrupt;
      break;
    case Act::kExitSigno:
      sa.sa_handler = OnEnd;
      break;
    case Act::kStop200:
      sa.sa_handler = OnDivideError;
      break;
    case Act::kEnd:
      sa.sa_handler = OnFatal;
      break;
    case Act::kIgnore:
    case Act::kLeave:
      sa.sa_handler = SIG_IGN;
      sa.sa_flags = 0;
      break;
  }
  return sa;
}

// The alternate stack, unless one is in place already (a sanitizer's). Its
// memory is mapped for it, zero-filled pages that take no memory until a
// crash handler runs on them. Where it cannot be had (no memory to map, or
// the system refuses the stack) the crash handlers run on the stack that
// faulted: every fault but a stack overflow still puts the terminal back,
// and the run is no worse off, so it goes on without.
void UseAlternateStack(SignalState& signals) {
  stack_t now{};
  if (sigaltstack(nullptr, &now) == 0 && !(now.ss_flags & SS_DISABLE)) return;
  if (signals.alt_stack == nullptr) {
    void* memory = mmap(nullptr, SignalState::kAltStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    signals.alt_stack = memory;
  }
  stack_t st{};
  st.ss_sp = signals.alt_stack;
  st.ss_size = SignalState::kAltStackSize;
  if (sigaltstack(&st, nullptr) < 0) {
    (void)munmap(signals.alt_stack, SignalState::kAltStackSize);
    signals.alt_stack = nullptr;
  }
}

// The numbers the C library keeps for itself end the process by default
// like any other: they get the action of a signal the C library gave the
// same handler (OnFatal, every signal held, on the interrupted stack), as
// the kernel holds it (platform/reserved_signals.h). Only where they have
// their default action: one the C library set for its own use stays.
void TakeReservedSignals(SignalState& t) {
  int pattern = 0;
  for (int sig = 1; sig < SignalState::kSlots && pattern == 0; ++sig) {
    if (t.replaced[sig] && ActFor(sig) == Act::kEnd && !MayComeFromAnOverflow(sig)) pattern = sig;
  }
  KernelAction action;
  if (pattern == 0 || !ReadKernelAction(pattern, action)) return;
  for (int sig = 1; sig < SignalState::kSlots; ++sig) {
    if (ActFor(sig) != Act::kEnd || !IsReservedSignal(sig)) continue;
    if (!ReadKernelAction(sig, t.kernel_old[sig]) || !IsDefaultAction(t.kernel_old[sig])) continue;
    t.kernel_replaced[sig] = SetKernelAction(sig, action);
  }
}

// The process group is the terminal's foreground one (or the terminal
// cannot tell, which the next read or write then shows).
bool Foreground() {
  pid_t fg = tcgetpgrp(terminal.tty);
  return fg < 0 || fg == getpgrp();
}

// A job out of the foreground that cannot wait for it: one line on standard
// error, written by the exit sequence, and exit code 1. The terminal's modes
// are put back only if this run had set them. (Called in the program's own
// flow, never in a handler.)
[[noreturn]] void CannotWait() {
  Complain(Tr(kCannotWaitForForeground), Told::kAtEnd);
  ExitProgram(1);
}

// Gives `sig` this program's handler, its old action kept to be put back.
// A signal ignored when the program started stays ignored, save the ones
// it must take even so; a signal the program leaves alone is not touched.
void TakeSignal(SignalState& t, int sig) {
  const Act act = ActFor(sig);
  if (act == Act::kLeave) return;
  // Refused for the numbers the C library keeps for itself (see
  // TakeReservedSignals).
  if (sigaction(sig, nullptr, &t.old_actions[sig]) < 0) return;
  if (t.old_actions[sig].sa_handler == SIG_IGN && !TakenEvenIfIgnored(sig)) return;
  const struct sigaction sa = ActionFor(sig, act);
  if (sigaction(sig, &sa, nullptr) == 0) t.replaced[sig] = true;
}

}  // namespace

void UseTerminal(int tty) {
  terminal.tty = tty;
}

void KeepModes(const termios& found) {
  terminal.saved = found;
}

int TerminalFd() {
  return terminal.tty;
}

bool TerminalIsRaw() {
  return terminal.raw;
}

bool TerminalPutBack() {
  return terminal.put_back;
}

void InstallSignalHandlers(int wake_fd) {
  noted.wake_fd = wake_fd;
  UseAlternateStack(taken);
  for (int sig = 1; sig < SignalState::kSlots; ++sig) TakeSignal(taken, sig);
  TakeReservedSignals(taken);
}

void InstallBatchSignalHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGFPE, SIGPIPE, SIGXFSZ}) TakeSignal(taken, sig);
}

void SizeLimitIsAWriteError() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
}

bool TakeNoted(Noted which) {
  return noted.flags[static_cast<int>(which)].exchange(false);
}

void RemoveSignalHandlers() {
  SignalState& t = taken;
  for (int sig = 1; sig < SignalState::kSlots; ++sig) {
    if (t.kernel_replaced[sig]) (void)SetKernelAction(sig, t.kernel_old[sig]);
    t.kernel_replaced[sig] = false;
    if (!t.replaced[sig]) continue;
    sigaction(sig, &t.old_actions[sig], nullptr);
    t.replaced[sig] = false;
  }
}

// A handler that ends the run cannot cut the restore short, and a signal
// that arrives after its handler was put back (the SIGHUP of a hang-up that
// a failed read found first, say) cannot take the exit code with its
// default action.
void RestoreTerminal() {
  TerminalState& t = terminal;
  int saved_errno = errno;
  HoldEverySignal();
  if (t.started && !t.put_back) {
    t.put_back = true;
    // The frame under way finished first, in raw mode still; a terminal
    // that takes nothing holds the end up for a second at most.
    (void)WriteFrameUnderWay(1000);
    // Only modes this run set: continued in the background, the terminal
    // belongs to another job, whose modes stay. Where the terminal takes
    // none of them it has gone away, and nothing is left to put back.
    if (t.raw) (void)SetModes(t, t.saved);
    // SIGPIPE stays ignored: the run-time report that may follow must not
    // be cut short by a closed standard output, nor lose the exit code.
    SignalState& s = taken;
    for (int sig = 1; sig < SignalState::kSlots; ++sig) {
      if (s.replaced[sig] && ActFor(sig) != Act::kIgnore)
        sigaction(sig, &s.old_actions[sig], nullptr);
      if (s.kernel_replaced[sig]) (void)SetKernelAction(sig, s.kernel_old[sig]);
    }
  }
  errno = saved_errno;
}

void LetSignalsEndTheProcess() {
  int saved_errno = errno;
  struct sigaction end {};
  end.sa_handler = EndNow;
  sigfillset(&end.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
      sigaction(sig, &end, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  errno = saved_errno;
}

namespace {

// Stops the process by `sig` with its default action, as the kernel stops a
// job, and returns once it is continued; returns at once where the stop is
// refused (an orphaned process group) or `sig` was ignored or held at
// start, as then the system would not stop it either. The mask is left as
// the caller has it.
void StopBy(int sig) {
  struct sigaction mine {};
  const bool replaced = taken.replaced[sig];
  if (replaced) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, &mine);
  }
  (void)raise(sig);
  if (replaced) sigaction(sig, &mine, nullptr);
}

}  // namespace

bool WaitForeground() {
  while (!Foreground()) {
    const int conts = noted.conts;
    StopBy(SIGTTIN);
    if (noted.conts == conts) return false;  // not stopped
  }
  return true;
}

// Noted as set before it is, so a signal that ends the run in between still
// puts the modes back. A terminal that takes none of the modes has gone
// away (the foreground job's tcsetattr fails for nothing else): the end of
// a hang-up, exit code 129.
void TakeTerminal() {
  TerminalState& t = terminal;
  t.started = true;
  if (!WaitForeground()) CannotWait();
  t.raw = true;
  if (!SetModes(t, RawModes(t))) {
    RestoreTerminal();
    ExitProgram(129);
  }
}

// A terminal that takes none of the modes here has gone away; the stop goes
// ahead, and the first read once continued finds the hang-up. Only modes
// this run set are put back: a read from the background (the kernel's
// SIGTTIN) finds another job's modes there, which stay.
void Suspend() {
  TerminalState& t = terminal;
  if (t.raw) (void)SetModes(t, t.saved);
  t.raw = false;
  const int sig = noted.stop_signal;
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sig);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  // In an orphaned process group the kernel refuses the stop and raise()
  // returns at once; the run then simply goes on.
  StopBy(sig);
}

bool InterruptHeld() {
  sigset_t mask;
  return sigprocmask(SIG_BLOCK, nullptr, &mask) == 0 && sigismember(&mask, SIGINT) == 1;
}

EverySignalHeld::EverySignalHeld() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &callers_);
}

EverySignalHeld::~EverySignalHeld() {
  sigprocmask(SIG_SETMASK, &callers_, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigfillset(&ending);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ}) {
    sigdelset(&ending, sig);
  }
  sigprocmask(SIG_BLOCK, &ending, &old_mask_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

InterruptEndsTheWait::InterruptEndsTheWait() {
  for (size_t k = 0; k < std::size(kSignals); ++k) {
    const int sig = kSignals[k];
    if (sigaction(sig, nullptr, &old_[k]) != 0 || old_[k].sa_handler == SIG_IGN) continue;
    const struct sigaction sa = ActionFor(sig, ActFor(sig));
    replaced_[k] = sigaction(sig, &sa, nullptr) == 0;
  }
}

InterruptEndsTheWait::~InterruptEndsTheWait() {
  for (size_t k = 0; k < std::size(kSignals); ++k) {
    if (replaced_[k]) sigaction(kSignals[k], &old_[k], nullptr);
  }
}

SizeLimitIsAnError::SizeLimitIsAnError() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_);
}

SizeLimitIsAnError::~SizeLimitIsAnError() {
  sigaction(SIGXFSZ, &old_, nullptr);
}

}  // namespace tochki
