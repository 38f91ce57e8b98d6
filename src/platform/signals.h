// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run's signals and job control.
//
// Every signal the system has is looked at, the real-time ones included:
//   SIGINT              puts the terminal back, exits with 255
//   SIGTERM, SIGHUP     puts the terminal back, exits with 128 + the signal
//   SIGFPE              the divide-error trap: the run-time stop 200
//   SIGWINCH, SIGTSTP,  only noted (a flag and a byte on the self-pipe) for
//   SIGTTIN, SIGTTOU,   the program's own flow to act on: the stops stop
//   SIGCONT             the process by the same signal with the terminal
//                       put back (Suspend)
//   SIGPIPE             ignored: a closed standard output is a failed write
//   SIGXFSZ             ignored: a write past the file-size limit fails
//                       (EFBIG) and is told as any failed write is
//   any other signal    puts the terminal back, then ends the process by
//   whose default ends  that same signal with its default action (a core
//   a process           dump, say), so the shell sees what ended it
// Signals whose default is to be ignored (SIGCHLD, SIGURG) are left as they
// are, as are those no program can catch (SIGKILL, SIGSTOP). The numbers the C library keeps for
// its threads, which its sigaction refuses, are taken on Linux through the
// system call (platform/reserved_signals.h). A signal ignored at start that
// a user ends a job with (nohup, a background job's SIGINT) stays ignored;
// the crash signals are taken even then. The
// handlers of the signals a fault raises (SIGSEGV, SIGBUS, SIGILL, SIGABRT)
// run on an alternate signal stack, so a stack overflow still puts the
// terminal back.
//
// The signal mask and the signals' actions are changed here and nowhere
// else; what another part needs held or ignored for a while it asks for
// with one of the guards below, each of which puts back what it found.
#pragma once

#include <signal.h>
#include <termios.h>

#include "platform/messages.h"

namespace tochki {

// The terminal job control and the restore work on: its descriptor, from
// when it is opened, and the modes to put back, found on it at start (and
// again once in the foreground). TerminalFd() is -1 without one (a batch
// run). Async-signal-safe, but for UseTerminal and KeepModes.
void UseTerminal(int tty);
void KeepModes(const termios& found);
int TerminalFd();
// The run's raw modes are set (the terminal is this run's to draw on).
bool TerminalIsRaw();
// The restore has run.
bool TerminalPutBack();

// Installs the handlers, saving those they replace.
// The handlers of the signals that do not end the run note them (TakeNoted)
// and write a byte on `wake_fd`, for a wait to see.
void InstallSignalHandlers(int wake_fd);
// The batch run's, which has no terminal: SIGINT ends it with 255, SIGTERM
// and SIGHUP with 128 + the signal, as on the terminal (each unless ignored
// at start), SIGFPE is the run-time stop 200 as on the terminal, and
// SIGPIPE and SIGXFSZ are ignored, so a closed standard stream or one at the
// file-size limit is a failed write and never takes the exit code.
void InstallBatchSignalHandlers();
// SIGXFSZ ignored from now on, for the whole process: standard output,
// standard error or a file that reaches the file-size limit is a failed
// write (EFBIG), told and ending the run with 1, never a process killed
// with its output cut. The entry's first step, before anything is written.
void SizeLimitIsAWriteError();
// The signals that are only noted, for the program's own flow to act on.
enum class Noted {
  kStop,       // SIGTSTP, SIGTTIN, SIGTTOU
  kContinued,  // SIGCONT
  kResized,    // SIGWINCH
  // SIGWINCH from the terminal itself (not kill()): its size changed, if
  // only to change back before the program looked.
  kSizeChanged,
};
// Whether `which` came since it was last taken; it is taken.
bool TakeNoted(Noted which);

// Puts the handlers back as they were found (a run that never started).
void RemoveSignalHandlers();

// Puts the modes and the signal handlers back as found, once; all signals
// are held from then on, as the process ends next. Async-signal-safe: the
// exit sequence's restore hook.
void RestoreTerminal();

// For the last wait of a process whose terminal is back (a run-time report
// on a standard output that takes nothing): SIGINT, SIGTERM and SIGHUP end
// it at once with their exit codes, every other signal has the action found
// at start, and none is held any more. Async-signal-safe.
void LetSignalsEndTheProcess();

// Job control. A job in the background leaves the terminal to the
// foreground job: WaitForeground stops it, as the kernel stops a background
// job that reads its terminal, until continued in the foreground. It returns
// false where the stop is refused (an orphaned process group, SIGTTIN
// ignored): such a job cannot wait for the terminal and must not touch it.
// TakeTerminal sets raw mode from the foreground (from its first call on the
// restore puts the terminal back); a job that cannot wait
// for it says so on standard error and exits with 1, the terminal as it
// found it. Suspend stops the process with the terminal put back, by the
// stop signal noted last (SIGTSTP, SIGTTIN, SIGTTOU), and returns when
// continued.
bool WaitForeground();
void TakeTerminal();
void Suspend();

// SIGINT is held back now (by a guard below, or by the caller's mask).
bool InterruptHeld();

// Every signal held for as long as it lives, so that bytes a handler may
// finish are written without one cutting in (platform/frame_out.h).
// Callers() is the mask it found, for a wait that lets the signals in as the
// caller had them (ppoll). Async-signal-safe.
class EverySignalHeld {
 public:
  EverySignalHeld();
  ~EverySignalHeld();
  EverySignalHeld(const EverySignalHeld&) = delete;
  EverySignalHeld& operator=(const EverySignalHeld&) = delete;
  const sigset_t& Callers() const { return callers_; }

 private:
  sigset_t callers_{};
};

// The signals that end the process held for as long as it lives, not the
// ones a fault raises at once (nor SIGXFSZ, which SizeLimitIsAnError
// ignores): a run's files are put in place together (platform/safe_file.h).
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_mask_{};
};

// SIGXFSZ ignored for as long as it lives: a file that outgrows the size
// limit is a write error (EFBIG), told like any other.
class SizeLimitIsAnError {
 public:
  SizeLimitIsAnError();
  ~SizeLimitIsAnError();
  SizeLimitIsAnError(const SizeLimitIsAnError&) = delete;
  SizeLimitIsAnError& operator=(const SizeLimitIsAnError&) = delete;

 private:
  struct sigaction old_ {};
};

// For a wait before the run's handlers are installed (a FIFO's reader, at
// start): SIGINT ends the process with 255, SIGTERM and SIGHUP with 128 +
// the signal, as in the run, for as long as it lives, each unless ignored
// at start; then the actions found are put back.
class InterruptEndsTheWait {
 public:
  InterruptEndsTheWait();
  ~InterruptEndsTheWait();
  InterruptEndsTheWait(const InterruptEndsTheWait&) = delete;
  InterruptEndsTheWait& operator=(const InterruptEndsTheWait&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction old_[3] = {};
  bool replaced_[3] = {};
};

// The cause, in one line, of a job that cannot wait for the foreground
// (untranslated: Tr() gives it in the user's language).
inline constexpr const char* kCannotWaitForForeground =
    TrLater("not in the foreground of the terminal, and cannot be stopped to wait until it is");

}  // namespace tochki
