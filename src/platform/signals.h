// The run's signals and job control.
//
// Signals that end the run put the terminal back first: SIGINT exits with
// 255, SIGTERM and SIGHUP with 128 + the signal, SIGFPE (the divide-error
// trap) stops the run with 200, crash signals and the other fatal ones are
// re-raised with their default action. SIGPIPE is ignored. SIGWINCH, SIGTSTP
// and SIGCONT are only noted (a flag and a byte on the self-pipe) for the
// program's own flow to act on. A signal ignored at start that a user ends a
// job with (nohup, a background job's SIGINT) stays ignored.
#pragma once

namespace tochki {

// Installs the handlers, saving those they replace in the TerminalState.
void InstallSignalHandlers();

// Puts the modes and the signal handlers back as found, once; all signals
// are held from then on, as the process ends next. Async-signal-safe: the
// exit sequence's restore hook.
void RestoreTerminal();

// Job control. A job in the background leaves the terminal to the
// foreground job: WaitForeground stops it, as the kernel stops a background
// job that reads its terminal, until continued in the foreground (it
// returns at once where the stop is refused: an orphaned process group,
// SIGTTIN ignored). TakeTerminal sets raw mode from the foreground. Suspend
// stops the process with the terminal put back, for a SIGTSTP, and returns
// when continued.
void WaitForeground();
void TakeTerminal();
void Suspend();

}  // namespace tochki
