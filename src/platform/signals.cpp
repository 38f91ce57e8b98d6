#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/stop.h"
#include "platform/terminal_state.h"

namespace tochki {

namespace {

// What the run does with each signal.
enum class Act { kNote, kExit255, kExitSigno, kStop200, kReRaise, kIgnore };
struct Handling {
  int sig;
  Act act;
  bool respect_ignore;  // left alone if it was ignored at start (nohup, background jobs)
};
constexpr Handling kHandling[] = {
    {SIGWINCH, Act::kNote, false},    {SIGTSTP, Act::kNote, true},
    {SIGCONT, Act::kNote, false},     {SIGINT, Act::kExit255, true},
    {SIGTERM, Act::kExitSigno, true}, {SIGHUP, Act::kExitSigno, true},
    {SIGFPE, Act::kStop200, false},   {SIGQUIT, Act::kReRaise, true},
    {SIGUSR1, Act::kReRaise, true},   {SIGUSR2, Act::kReRaise, true},
    {SIGALRM, Act::kReRaise, true},   {SIGVTALRM, Act::kReRaise, true},
    {SIGPROF, Act::kReRaise, true},   {SIGXCPU, Act::kReRaise, true},
    {SIGXFSZ, Act::kReRaise, true},   {SIGSEGV, Act::kReRaise, false},
    {SIGBUS, Act::kReRaise, false},   {SIGILL, Act::kReRaise, false},
    {SIGABRT, Act::kReRaise, false},  {SIGTRAP, Act::kReRaise, false},
    {SIGSYS, Act::kReRaise, false},   {SIGPIPE, Act::kIgnore, false},
};
constexpr int kHandled = sizeof kHandling / sizeof kHandling[0];
static_assert(kHandled == TerminalState::kHandledSignals);

void Note(int sig) {
  TerminalState& t = TerminalState::The();
  int saved_errno = errno;
  if (sig == SIGWINCH) t.winch = 1;
  if (sig == SIGTSTP) t.tstp = 1;
  if (sig == SIGCONT) {
    t.cont = 1;
    t.conts = t.conts + 1;
  }
  char b = static_cast<char>(sig);
  (void)!write(t.pipe[1], &b, 1);
  errno = saved_errno;
}

void OnInterrupt(int) {
  RestoreTerminal();
  ExitProgram(255);
}

void OnEnd(int sig) {
  RestoreTerminal();
  ExitProgram(128 + sig);
}

// The processor's divide-error trap.
void OnDivideError(int) {
  RestoreTerminal();
  RuntimeStop(200, Site::here());
}

// Any other signal that ends a process: the terminal is put back, then the
// signal takes its default course (a core dump, say).
void OnFatal(int sig) {
  RestoreTerminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sig);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  (void)raise(sig);
  _exit(128 + sig);
}

// The process group is the terminal's foreground one (or the terminal
// cannot tell, which the next read or write then shows).
bool Foreground() {
  pid_t fg = tcgetpgrp(TerminalState::The().tty);
  return fg < 0 || fg == getpgrp();
}

}  // namespace

void InstallSignalHandlers() {
  TerminalState& t = TerminalState::The();
  for (int k = 0; k < kHandled; ++k) {
    const Handling& h = kHandling[k];
    sigaction(h.sig, nullptr, &t.old_actions[k]);
    if (h.respect_ignore && t.old_actions[k].sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sigfillset(&sa.sa_mask);
    switch (h.act) {
      case Act::kNote:
        sa.sa_handler = Note;
        sa.sa_flags = SA_RESTART;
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
      case Act::kReRaise:
        sa.sa_handler = OnFatal;
        break;
      case Act::kIgnore:
        sa.sa_handler = SIG_IGN;
        break;
    }
    sigaction(h.sig, &sa, nullptr);
    t.replaced[k] = true;
  }
}

// A handler that ends the run cannot cut the restore short, and a signal
// that arrives after its handler was put back (the SIGHUP of a hang-up that
// a failed read found first, say) cannot take the exit code with its
// default action.
void RestoreTerminal() {
  TerminalState& t = TerminalState::The();
  int saved_errno = errno;
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  if (t.started && !t.put_back) {
    t.put_back = 1;
    // Only modes this run set: continued in the background, the terminal
    // belongs to another job, whose modes stay.
    if (t.raw) t.SetModes(t.saved);
    // SIGPIPE stays ignored: the run-time report that may follow must not
    // be cut short by a closed standard output, nor lose the exit code.
    for (int k = 0; k < kHandled; ++k)
      if (t.replaced[k] && kHandling[k].act != Act::kIgnore)
        sigaction(kHandling[k].sig, &t.old_actions[k], nullptr);
  }
  errno = saved_errno;
}

void WaitForeground() {
  TerminalState& t = TerminalState::The();
  while (!Foreground()) {
    sig_atomic_t conts = t.conts;
    (void)raise(SIGTTIN);
    if (t.conts == conts) return;  // not stopped
  }
}

// Noted as set before it is, so a signal that ends the run in between still
// puts the modes back.
void TakeTerminal() {
  TerminalState& t = TerminalState::The();
  WaitForeground();
  t.raw = 1;
  t.SetModes(t.RawModes());
}

void Suspend() {
  TerminalState& t = TerminalState::The();
  t.SetModes(t.saved);
  t.raw = 0;
  struct sigaction dfl {
  }, mine{};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  // In an orphaned process group the kernel refuses the stop and raise()
  // returns at once; the run then simply goes on.
  (void)raise(SIGTSTP);
  sigaction(SIGTSTP, &mine, nullptr);
}

}  // namespace tochki
