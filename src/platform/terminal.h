// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Terminal: the console's keyboard and screen on the controlling terminal
// (/dev/tty), over termios and poll; the signal handling and job control it
// sets up are in platform/signals.h, which keeps what the handlers reach of
// the terminal (its descriptor, the modes to put back).
//
//   Open()    opens /dev/tty and reads its size; changes nothing yet
//   Start()   for the run: saves the terminal's modes and the signal
//             handlers it replaces, sets raw mode (type-ahead kept) and
//             registers the restore with the exit sequence
//
// Every way out puts the modes and the handlers back as found (once): the
// exit sequence (normal end, run-time stop, Ctrl-Break), the signals that end
// the run (SIGINT 255, SIGTERM and SIGHUP 128 + the signal, SIGFPE the stop
// 200, every other deadly one re-raised), and a hang-up of the terminal
// (exit 129).
//
// Frames: every piece of output (Show) is planned as a frame at once and
// published for a way out to finish (platform/frame_out.h), but sent only
// when the user can see it: when the program is about to wait for a key,
// once a change has waited 1/60 s while output goes on, before a stop for
// job control, and by the exit sequence at every way out. Keys typed ahead
// are taken without a wait, so their echoes draw nothing in between.
//
// Signals that do not end the run are only noted by their handlers (a flag
// and a byte on a self-pipe) and acted on in the program's own flow, at the
// next key wait, break poll or piece of output:
//   SIGWINCH   a new size has the screen drawn whole (the part of it around
//              the cursor on a terminal smaller than the screen), and so
//              does the terminal's own SIGWINCH that finds the size it had
//              (changed and changed back); one sent by kill() that finds
//              the same size only what differs (nothing, when nothing
//              does); either
//              through the frames' pacing, so a storm of resizes draws at
//              most 60 frames a second: at a key wait the frame waits what
//              is left of its 1/60 s (a wait that runs its course sends it,
//              whatever the clock says)
//   SIGTSTP    the modes are put back and the process stops; when continued
//              raw mode is set again and the screen repainted
//   SIGCONT    (after a stop from outside) the same as continuing from SIGTSTP
//
// A job in the background never takes the terminal: started there, or
// continued there (a shell's bg), it stops as a background job that reads
// its terminal does, and takes the terminal (raw mode, repaint) once
// continued in the foreground; the modes saved at start are the ones found
// there. Modes are put back only if this run set them. A job that cannot be
// stopped to wait (an orphaned process group, SIGTTIN ignored or held)
// touches nothing: one line on standard error and exit code 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_io.h"
#include "console/frame_pacing.h"
#include "console/render.h"
#include "console/screen.h"
#include "console/type_ahead.h"
#include "platform/clock.h"

namespace tochki {

struct TerminalSize {
  int cols = 0;
  int rows = 0;
};

class Terminal : public ConsoleIo {
 public:
  Terminal() = default;

  // Opens the controlling terminal. On failure: false, and `error` names the
  // cause in one line. Only one Terminal may be open in a process.
  bool Open(std::string& error);
  // The terminal's size; 80 x 25 where the terminal reports none.
  TerminalSize Size() const;

  // Raw mode and signal handling for the run, drawing `screen`. On failure
  // (not a terminal after all): false and `error`; nothing is changed then.
  bool Start(Screen& screen, std::string& error);

  // A test's clock in place of the monotonic one, for the key waits and the
  // frames' pacing alike (the CPU time no longer counts), and no key wait is
  // timed by the system any more: it lasts until a byte comes or a signal
  // cuts it short, and then ends if the test's clock says its time is over.
  // So the test decides when a wait is over: it moves its clock on and
  // signals (SIGWINCH).
  void UseTestClock(MonotonicClock clock);

  uint8_t WaitKey() override;
  bool PollBreakKey() override;
  void DiscardTypeAhead() override;
  void Show(Screen& screen) override;
  void ShowOwnScreen(const OwnScreen* draw) override;
  void AddToOwnScreen(std::string_view bytes) override;

 private:
  // Reads what the terminal holds now into the type-ahead, as much as it
  // has room for; false if nothing was read.
  bool ReadInput();
  // Poll's timeout while a key is awaited: what is left of the decoder's
  // wait by the clock, rounded up to a millisecond, or -1.
  int WaitTimeoutMs() const;
  PaceTime PaceNow() const { return {clock_(), cpu_clock_()}; }
  void ActOnSignals();
  // SIGWINCH: the frame for the size the terminal has now, planned to be
  // sent in its turn.
  void Resized();
  // How long a frame a resize planned may still wait at a key wait, in
  // milliseconds (at least 1), or -1 if none waits.
  int PacedWaitMs() const;
  static bool WatchedHasRoom();
  static void WatchedTakesKeys();
  void DrainSignalPipe();
  void Repaint();
  // The screen's frame planned and published; none if nothing differs.
  void PlanFrame();
  // The frame planned at the last piece of output to the terminal, if
  // there is one.
  void WritePlanned();
  // Bytes to the terminal as the frame under way, whole.
  void Send(std::string_view bytes);

  int tty_ = -1;
  int wake_[2] = {-1, -1};  // the self-pipe: the noting handlers write, WaitKey reads
  Screen* screen_ = nullptr;
  std::optional<Renderer> renderer_;
  MonotonicClock clock_ = &MonotonicUs;
  MonotonicClock cpu_clock_ = &ProcessCpuUs;
  bool timed_waits_ = true;  // a key wait is timed by the system (not under a test's clock)
  TypeAhead keys_;
  bool all_read_ = false;  // the last read took all the terminal held
  bool polled_ = false;    // the key just taken came with all there was to read
  std::string frames_[2];  // the frame published and the next one
  int published_ = 0;
  FramePacing pacing_;
  TerminalSize size_{};       // the terminal's size when last drawn or resized
  bool paced_ = false;        // the frame planned waits its turn (a resize planned it)
  bool own_planned_ = false;  // the frame planned is the own screen's, not the renderer's
  const OwnScreen* own_screen_ = nullptr;  // drawn in place of the grid, if set
  std::string own_added_;                  // bytes drawn after it
};

}  // namespace tochki
