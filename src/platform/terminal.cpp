// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/fill_in.h"
#include "base/stop.h"
#include "platform/frame_out.h"
#include "platform/key_watch.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "platform/signals.h"

namespace tochki {

namespace {

// The terminal hung up (or a read or write on it failed for good).
[[noreturn]] void HangUp() {
  RestoreTerminal();
  ExitProgram(129);
}

// The one terminal open, for the keyboard's watch.
Terminal* watched = nullptr;

// A descriptor moved above 0, 1 and 2: one of those closed at start stays
// closed, so the run-time report meant for a closed standard output is
// lost rather than written onto the terminal.
int AboveStdio(int fd) {
  if (fd > STDERR_FILENO) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) return fd;
  close(fd);
  return moved;
}

}  // namespace

bool Terminal::Open(std::string& error) {
  tty_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty_ < 0) {
    // Out of descriptors, the terminal may well be there: the cause is the
    // limit, not a missing terminal.
    const bool out_of_descriptors = errno == EMFILE || errno == ENFILE;
    error = FillIn(out_of_descriptors ? Tr("cannot open /dev/tty: %1")
                                      : Tr("no controlling terminal (cannot open /dev/tty: %1)"),
                   {std::strerror(errno)});
    return false;
  }
  tty_ = AboveStdio(tty_);
  UseTerminal(tty_);
  return true;
}

TerminalSize Terminal::Size() const {
  winsize ws{};
  TerminalSize s{80, 25};
  if (ioctl(tty_, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) s.cols = ws.ws_col;
    if (ws.ws_row > 0) s.rows = ws.ws_row;
  }
  return s;
}

bool Terminal::Start(Screen& screen, std::string& error) {
  termios found{};
  if (tcgetattr(tty_, &found) < 0) {
    error = FillIn(Tr("/dev/tty is not a terminal: %1"), {std::strerror(errno)});
    return false;
  }
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) < 0) {
    error = FillIn(Tr("cannot create a pipe: %1"), {std::strerror(errno)});
    return false;
  }
  for (int& fd : wake_) fd = AboveStdio(fd);
  screen_ = &screen;
  KeepModes(found);
  SetRestoreHook(&FinishFrameAndRestore);
  InstallSignalHandlers(wake_[1]);
  // Started in the background ("tochki &"): nothing is touched until the
  // job is in the foreground, and the modes saved are the ones it gets there.
  // A job that cannot be stopped to wait (an orphaned process group, SIGTTIN
  // ignored or held) leaves the terminal alone and says why.
  if (!WaitForeground()) {
    error = Tr(kCannotWaitForForeground);
    RemoveSignalHandlers();
    return false;
  }
  // The modes as they are in the foreground. Should they no longer be
  // readable (the terminal hung up meanwhile), the ones read above stay:
  // they are this terminal's, and the first read of a key finds the hang-up
  // and ends the run with them put back.
  if (termios foreground{}; tcgetattr(tty_, &foreground) == 0) KeepModes(foreground);
  TerminalSize s = Size();
  size_ = s;
  renderer_.emplace(s.cols, s.rows);
  TakeTerminal();
  watched = this;
  SetKeyWatch({&WatchedHasRoom, &WatchedTakesKeys});
  return true;
}

// The keyboard while output waits (platform/key_watch.h): the keys are
// taken into the type-ahead as at any read, and a Ctrl-C among them ends
// the run there and then, the terminal put back (its frame under way
// finished within a second, as a signal's end finishes it), since the
// output that waits may never move again to let the echo through.
bool Terminal::WatchedHasRoom() {
  return watched->keys_.HasRoom();
}

void Terminal::WatchedTakesKeys() {
  Terminal& t = *watched;
  (void)t.ReadInput();
  if (!t.keys_.BreakNoted()) return;
  RestoreTerminal();
  ExitProgram(255);
}

bool Terminal::ReadInput() {
  if (!keys_.HasRoom()) return false;
  // The bytes' time is taken before they are read: they came no later.
  const int64_t now = clock_();
  uint8_t buf[256];
  // A read cut short by a signal is not tried again here: in the
  // background the kernel's SIGTTIN cuts every try short until the caller
  // acts on the stop (ActOnSignals).
  const ssize_t n = read(tty_, buf, sizeof buf);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  if (n <= 0) HangUp();
  all_read_ = static_cast<size_t>(n) < sizeof buf;
  keys_.Feed(std::span<const uint8_t>(buf, static_cast<size_t>(n)), now);
  return true;
}

namespace {

int64_t StandsStill() {
  return 0;
}

}  // namespace

void Terminal::UseTestClock(MonotonicClock clock) {
  clock_ = clock;
  cpu_clock_ = &StandsStill;
  timed_waits_ = false;
}

int Terminal::WaitTimeoutMs() const {
  const int64_t left = keys_.WaitLeftUs(clock_());
  if (left < 0 || (left > 0 && !timed_waits_)) return -1;
  return static_cast<int>((left + 999) / 1000);
}

uint8_t Terminal::WaitKey() {
  bool read_here = false;
  for (;;) {
    ActOnSignals();
    if (!keys_.Empty()) {
      uint8_t code = keys_.Take();
      // A key from a read that took all the terminal held: the break poll
      // that follows it has nothing to read that came before it.
      polled_ = read_here && all_read_ && keys_.Empty();
      return code;
    }
    // A Ctrl-Break with no key behind it: a key without a character, so the
    // caller's break poll comes next.
    if (keys_.BreakNoted()) return 0;
    // A sequence in progress waits what is left of its time by the clock,
    // and once that is over still takes bytes already there (the program
    // may have been slow to get to them). A wait that runs its course with
    // no byte ends the sequence whatever the clock says, so a clock that
    // stands still never keeps it open; a wait a signal cut short is
    // waited again, for what the clock says is left.
    const int key_timeout = WaitTimeoutMs();
    // About to wait: the user sees the screen as it is, but for a frame a
    // resize planned, which waits what is left of its turn.
    const int frame_timeout = PacedWaitMs();
    if (frame_timeout < 0) WritePlanned();
    const int timeout = frame_timeout < 0 ? key_timeout
                        : key_timeout < 0 ? frame_timeout
                                          : std::min(key_timeout, frame_timeout);
    pollfd fds[2] = {{tty_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int r = poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      HangUp();
    }
    if (r == 0) {
      if (frame_timeout >= 0 && timeout == frame_timeout) WritePlanned();
      if (key_timeout >= 0 && timeout == key_timeout) keys_.TimedOut();
      continue;
    }
    if (fds[1].revents) DrainSignalPipe();
    if (fds[0].revents) read_here = ReadInput() || read_here;
  }
}

void Terminal::DrainSignalPipe() {
  char buf[64];
  while (read(wake_[0], buf, sizeof buf) > 0) {
  }
}

bool Terminal::PollBreakKey() {
  ActOnSignals();
  if (!polled_) {
    while (ReadInput()) {
    }
  }
  polled_ = false;
  keys_.Quiet(clock_());
  return keys_.TakeBreak();
}

// Everything the terminal holds is read and dropped, however much.
void Terminal::DiscardTypeAhead() {
  do {
    keys_.Clear();
  } while (ReadInput());
  keys_.Clear();
}

// Planned before the signals are looked at, so a stop or a way out finds
// this piece of output in the frame.
void Terminal::Show(Screen& screen) {
  screen_ = &screen;
  PlanFrame();
  ActOnSignals();
  if (pacing_.Pending() && pacing_.Due(PaceNow())) WritePlanned();
}

void Terminal::PlanFrame() {
  const std::string& bytes = renderer_->Plan(*screen_);
  if (bytes.empty()) {
    PublishFrame(nullptr);
    renderer_->Sent(*screen_);
    pacing_.Sent();
    return;
  }
  // Into the buffer not published, so a handler never sees one half made.
  published_ = 1 - published_;
  frames_[published_] = bytes;
  PublishFrame(&frames_[published_]);
  if (!pacing_.Pending()) pacing_.Changed(PaceNow());
}

void Terminal::WritePlanned() {
  if (!pacing_.Pending()) return;
  if (!WriteFrameUnderWay(-1, true)) HangUp();
  if (!own_planned_) renderer_->Sent(*screen_);
  own_planned_ = false;
  paced_ = false;
  pacing_.Sent();
}

int Terminal::PacedWaitMs() const {
  if (!paced_ || !pacing_.Pending()) return -1;
  const int64_t left = pacing_.LeftUs(PaceNow());
  if (left <= 0) return -1;
  // Under a test's clock no wait is timed by the system: the test moves the
  // clock on and signals.
  if (!timed_waits_) return -1;
  return static_cast<int>(std::max<int64_t>(1, (left + 999) / 1000));
}

// A terminal of the same size shows what it showed: only what differs is
// sent (nothing, when nothing does: a SIGWINCH sent by kill()). A new size,
// or one the terminal told of (the kernel's SIGWINCH, even where the size
// has changed back since), shows nothing known: the screen is drawn whole,
// an own screen as it fits the new size.
void Terminal::Resized() {
  const TerminalSize s = Size();
  // The same size after a change the terminal told of: changed and changed
  // back, and the terminal may have lost what it showed meanwhile.
  const bool told = TakeNoted(Noted::kSizeChanged);
  const bool changed = told || s.cols != size_.cols || s.rows != size_.rows;
  size_ = s;
  if (changed) renderer_->SetTerminalSize(s.cols, s.rows);
  if (own_screen_ == nullptr) {
    PlanFrame();
  } else if (changed) {
    published_ = 1 - published_;
    frames_[published_] = "\x1b[H\x1b[2J" + (*own_screen_)(s.cols, s.rows) + own_added_;
    PublishFrame(&frames_[published_]);
    own_planned_ = true;
    if (!pacing_.Pending()) pacing_.Changed(PaceNow());
  }
  paced_ = pacing_.Pending();
}

// What the handlers noted is asked for on every key and every piece of
// output; the self-pipe only wakes the wait in WaitKey, which empties it
// when poll says it holds bytes, so the signals are asked for again right
// after. A continue is asked for after a stop is acted on, so the SIGCONT
// that ends the stop is taken with it.
void Terminal::ActOnSignals() {
  bool repaint = false;
  if (TakeNoted(Noted::kStop)) {
    WritePlanned();
    Suspend();
    repaint = true;
  }
  // Continued (after a stop of its own or one from outside): the modes may
  // have been changed meanwhile, and the screen drawn over. In the
  // background, the run waits for the foreground first.
  if (TakeNoted(Noted::kContinued) || repaint) {
    TakeTerminal();
    repaint = true;
  }
  if (repaint) {
    (void)TakeNoted(Noted::kResized);
    (void)TakeNoted(Noted::kSizeChanged);
    Repaint();
  } else if (TakeNoted(Noted::kResized)) {
    Resized();
  }
}

void Terminal::ShowOwnScreen(const OwnScreen* draw) {
  WritePlanned();
  own_screen_ = draw;
  own_added_.clear();
  Repaint();
}

void Terminal::AddToOwnScreen(std::string_view bytes) {
  own_added_.append(bytes);
  Send(bytes);
}

void Terminal::Repaint() {
  TerminalSize s = Size();
  size_ = s;
  paced_ = false;
  own_planned_ = false;
  // Under an own screen the grid's picture of the terminal is gone, and this
  // has the grid drawn whole if it is ever drawn again.
  renderer_->SetTerminalSize(s.cols, s.rows);
  pacing_.Sent();
  if (own_screen_ != nullptr) {
    Send("\x1b[H\x1b[2J" + (*own_screen_)(s.cols, s.rows) + own_added_);
    return;
  }
  Send(renderer_->Repaint(*screen_));
}

void Terminal::Send(std::string_view bytes) {
  published_ = 1 - published_;
  frames_[published_].assign(bytes);
  PublishFrame(&frames_[published_]);
  if (!WriteFrameUnderWay(-1, true)) HangUp();
}

}  // namespace tochki
