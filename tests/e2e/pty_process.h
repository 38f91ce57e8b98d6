// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// PtyProcess: the real program run on a pseudo-terminal of a given size, as a
// user would run it from a shell, with the master side read into a TermView.
//
// The parent keeps a slave descriptor open, so the terminal's settings can be
// read back after the program ended. Every wait has a timeout, so a test never
// hangs on a program that misbehaves.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "term_view.h"

namespace tochki::test {

using namespace std::chrono_literals;

struct RunOptions {
  std::string binary = TOCHKI_BINARY;  // the program to run
  int cols = 80;
  int rows = 25;
  std::vector<std::string> args{};
  // Added to a small fixed environment (PATH, HOME, TERM=xterm-256color),
  // replacing an entry of the same name there.
  std::vector<std::pair<std::string, std::string>> env{};
  // Frozen clock: FAKETIME with this value and libfaketime preloaded, as
  // the README runs it (an absolute time: the monotonic clock stands still
  // too).
  std::string faketime{};
  // Bytes put into the terminal's input before the program starts (typed
  // ahead while the terminal is still in its normal, cooked mode).
  std::string typed_ahead{};
  bool stdin_from_file = false;  // stdin: an empty file in place of the tty
  bool stdout_to_file = true;    // stdout: a file (read back by StdoutBytes)
  bool controlling_tty = true;   // false: setsid and no terminal at all
  // stdout: this descriptor in place of the file (the caller closes its own
  // copy), or no stdout at all.
  int stdout_fd = -1;
  bool stdout_closed = false;
  // Signals the program starts with ignored (as under nohup).
  std::vector<int> ignored_signals{};
  // A command run in place of the program, with the program's path and
  // arguments after it (a job-control shell, say).
  std::vector<std::string> wrapper{};
  // The terminal's clock is the test's (AdvanceClock): the key decoder's
  // waits and the frames' pacing end only when the test moves it on. Runs
  // the program built with the test hooks.
  bool test_clock = false;
  // Resource limits the program starts with (setrlimit: resource, limit).
  std::vector<std::pair<int, rlim_t>> limits{};
};

struct ExitStatus {
  bool exited = false;  // false: still running, or killed by a signal
  int code = -1;        // exit code when exited
  int signal = 0;       // the signal that killed it, if one did
};

class PtyProcess {
 public:
  explicit PtyProcess(RunOptions options = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Types bytes in one write, or in pieces of `chunk` bytes with a pause
  // between them.
  void Type(std::string_view bytes);
  void TypeSplit(std::string_view bytes, size_t chunk, std::chrono::milliseconds pause);

  // Reads the program's output for a while (a pause in the typing).
  void Pause(std::chrono::milliseconds how_long);

  // Reads the program's output until the condition holds on the screen
  // (true), or the program ended / the timeout passed with it still false.
  bool WaitFor(const std::function<bool(const TermView&)>& cond,
               std::chrono::milliseconds timeout = 10s);
  // Row r (1-based) starts with the text, once its trailing blanks are cut.
  bool WaitForRow(int r, std::string_view text, std::chrono::milliseconds timeout = 10s);
  // The cursor stands at (col, row).
  bool WaitForCursor(int col, int row, std::chrono::milliseconds timeout = 10s);
  // Waits for the program to end, reading all it wrote; true if it did.
  bool WaitExit(std::chrono::milliseconds timeout = 10s);

  const TermView& View() const { return view_; }
  ExitStatus Status() const { return status_; }
  // Resources the process used, once it ended (wait4).
  const rusage& Usage() const { return usage_; }
  pid_t Pid() const { return pid_; }
  // The read and write system calls the process has made so far (from
  // /proc: a count, not a time), and in all once it ended.
  long ReadWriteCalls() const;
  // Moves the program's clock on (RunOptions::test_clock), and has a key
  // wait under way look at it (a SIGWINCH, which repaints the screen).
  void AdvanceClock(std::chrono::microseconds by);
  // The program has read its clock twice since it was last moved on: a wait
  // for a key that the move ended has ended, and the program has come to
  // its next wait.
  bool WaitClockSeen(std::chrono::milliseconds timeout = 10s);
  // The run is held for good at its `readings`-th reading of the clock from
  // now: the middle of whatever it is doing then (only a signal ends it).
  // WaitClockHeld: it has come there.
  void HoldClockAfter(int64_t readings);
  bool WaitClockHeld(std::chrono::milliseconds timeout = 10s);
  // Types the bytes and waits until the program has read them (its count
  // of bytes read has grown by as many): a moment at which it has seen
  // them, whatever the machine's load. Nothing else may be read meanwhile.
  bool TypeAndWaitRead(std::string_view bytes, std::chrono::milliseconds timeout = 10s);
  void Signal(int sig);
  // Closes the master side: the terminal hangs up.
  void CloseMaster();
  // Suspends the terminal's output (tcflow TCOOFF), as a terminal that
  // takes nothing more: the program's writes to it wait.
  void StopOutput();
  // Sets a new terminal size (the program gets SIGWINCH), the emulator's
  // with it, as a terminal window's.
  void Resize(int cols, int rows);

  std::string StdoutBytes() const;
  std::string StderrBytes() const;
  // Every byte the program sent to the terminal.
  const std::string& Output() const { return output_; }

  // The terminal's settings before the start and now (the slave side).
  const termios& TermiosBefore() const { return before_; }
  termios TermiosNow() const;

 private:
  void Spawn(const RunOptions& o);
  // Reads what is there within `wait`; false once nothing more can come.
  bool Pump(std::chrono::milliseconds wait);
  void Reap(bool block);

  TermView view_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  ExitStatus status_;
  rusage usage_{};
  termios before_{};
  std::string dir_;           // temporary folder for stdin/stdout/stderr files
  int64_t* clock_ = nullptr;  // the program's clock and its count of readings
  int64_t readings_at_move_ = 0;
  long final_calls_ = -1;  // ReadWriteCalls() once the process ended
  std::string output_;
};

// Compares two terminal settings on every field a program may change.
bool SameTermios(const termios& a, const termios& b);
// Raw mode as the program sets it: no echo, no line discipline, no signal
// keys, no flow control, no output post-processing.
bool IsRaw(const termios& t);

}  // namespace tochki::test
