// SPDX-License-Identifier: MIT
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/stop.h"
#include "platform/frame_out.h"
#include "platform/messages.h"
#include "platform/signals.h"
#include "platform/terminal_state.h"

namespace tochki {

namespace {

// The terminal hung up (or a read or write on it failed for good).
[[noreturn]] void HangUp() {
  RestoreTerminal();
  ExitProgram(129);
}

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

int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t NowMs() {
  return NowUs() / 1000;
}

// While output goes on without a wait, a change is drawn once it has
// waited this long: a frame at most every 1/60 s.
constexpr int64_t kFrameIntervalUs = 1000000 / 60;

}  // namespace

Terminal::Terminal() : state_(TerminalState::The()) {}

bool Terminal::Open(std::string& error) {
  state_.tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (state_.tty < 0) {
    error = WithArg(Tr("no controlling terminal (cannot open /dev/tty: %s)"), std::strerror(errno));
    return false;
  }
  state_.tty = AboveStdio(state_.tty);
  return true;
}

TerminalSize Terminal::Size() const {
  winsize ws{};
  TerminalSize s{80, 25};
  if (ioctl(state_.tty, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) s.cols = ws.ws_col;
    if (ws.ws_row > 0) s.rows = ws.ws_row;
  }
  return s;
}

bool Terminal::Start(Screen& screen, std::string& error) {
  if (tcgetattr(state_.tty, &state_.saved) < 0) {
    error = WithArg(Tr("/dev/tty is not a terminal: %s"), std::strerror(errno));
    return false;
  }
  if (pipe2(state_.pipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    error = WithArg(Tr("cannot create a pipe: %s"), std::strerror(errno));
    return false;
  }
  for (int& fd : state_.pipe) fd = AboveStdio(fd);
  screen_ = &screen;
  SetRestoreHook(&FinishFrameAndRestore);
  InstallSignalHandlers();
  // Started in the background ("tochki &"): nothing is touched until the
  // job is in the foreground, and the modes saved are the ones it gets there.
  // A job that cannot be stopped to wait (an orphaned process group, SIGTTIN
  // ignored or held) leaves the terminal alone and says why.
  if (!WaitForeground()) {
    error = Tr(kCannotWaitForForeground);
    RemoveSignalHandlers();
    return false;
  }
  tcgetattr(state_.tty, &state_.saved);
  TerminalSize s = Size();
  renderer_.emplace(s.cols, s.rows);
  state_.started = 1;
  TakeTerminal();
  return true;
}

void Terminal::Decode(const KeyEvents& events) {
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::kBreak) {
      break_noted_ = true;
    } else {
      type_ahead_.push_back(e.code);
    }
  }
}

bool Terminal::ReadInput() {
  uint8_t buf[256];
  ssize_t n;
  do {
    n = read(state_.tty, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  if (n <= 0) HangUp();
  all_read_ = static_cast<size_t>(n) < sizeof buf;
  for (ssize_t k = 0; k < n; ++k) Decode(decoder_.Feed(buf[k]));
  last_byte_ms_ = NowMs();
  return true;
}

int Terminal::EscapeWaitLeft() const {
  int64_t left = last_byte_ms_ + KeyDecoder::kEscapeWaitMs - NowMs();
  return left < 0 ? 0 : static_cast<int>(left);
}

void Terminal::EndQuietSequence() {
  Decode(decoder_.Quiet());
}

uint8_t Terminal::WaitKey() {
  bool read_here = false;
  for (;;) {
    ActOnSignals();
    if (!type_ahead_.empty()) {
      uint8_t code = type_ahead_.front();
      type_ahead_.pop_front();
      // A key from a read that took all the terminal held: the break poll
      // that follows it has nothing to read that came before it.
      polled_ = read_here && all_read_ && type_ahead_.empty();
      return code;
    }
    // A Ctrl-Break with no key behind it: a key without a character, so the
    // caller's break poll comes next.
    if (break_noted_) return 0;
    // A sequence in progress waits what is left of its time, and once that
    // is over still takes bytes already there (the program may have been
    // slow to get to them): only a quiet terminal ends it.
    int timeout = decoder_.Pending() ? EscapeWaitLeft() : -1;
    // About to wait: the user sees the screen as it is.
    WritePlanned();
    pollfd fds[2] = {{state_.tty, POLLIN, 0}, {state_.pipe[0], POLLIN, 0}};
    int r = poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      HangUp();
    }
    if (r == 0) {
      EndQuietSequence();
      continue;
    }
    if (fds[1].revents) DrainSignalPipe();
    if (fds[0].revents) read_here = ReadInput() || read_here;
  }
}

void Terminal::DrainSignalPipe() {
  char buf[64];
  while (read(state_.pipe[0], buf, sizeof buf) > 0) {
  }
}

bool Terminal::PollBreakKey() {
  ActOnSignals();
  if (!polled_) {
    while (ReadInput()) {
    }
  }
  polled_ = false;
  if (decoder_.Pending() && EscapeWaitLeft() == 0) EndQuietSequence();
  bool pending = break_noted_;
  break_noted_ = false;
  return pending;
}

void Terminal::DiscardTypeAhead() {
  while (ReadInput()) {
  }
  type_ahead_.clear();
  decoder_ = KeyDecoder{};
}

// Planned before the signals are looked at, so a stop or a way out finds
// this piece of output in the frame.
void Terminal::Show(Screen& screen) {
  screen_ = &screen;
  PlanFrame();
  ActOnSignals();
  if (pending_since_us_ >= 0 && NowUs() - pending_since_us_ >= kFrameIntervalUs) WritePlanned();
}

void Terminal::PlanFrame() {
  const std::string& bytes = renderer_->Plan(*screen_);
  if (bytes.empty()) {
    PublishFrame(nullptr);
    renderer_->Sent(*screen_);
    pending_since_us_ = -1;
    return;
  }
  // Into the buffer not published, so a handler never sees one half made.
  published_ = 1 - published_;
  frames_[published_] = bytes;
  PublishFrame(&frames_[published_]);
  if (pending_since_us_ < 0) pending_since_us_ = NowUs();
}

void Terminal::WritePlanned() {
  if (pending_since_us_ < 0) return;
  if (!WriteFrameUnderWay(-1)) HangUp();
  renderer_->Sent(*screen_);
  pending_since_us_ = -1;
}

// The handlers' flags are read on every key and every piece of output; the
// self-pipe only wakes the wait in WaitKey, which empties it when poll says
// it holds bytes, so the flags are looked at again right after.
void Terminal::ActOnSignals() {
  bool repaint = false;
  if (state_.tstp) {
    state_.tstp = 0;
    WritePlanned();
    Suspend();
    repaint = true;
  }
  // Continued (after a stop of its own or one from outside): the modes may
  // have been changed meanwhile, and the screen drawn over. In the
  // background, the run waits for the foreground first.
  if (state_.cont || repaint) {
    state_.cont = 0;
    TakeTerminal();
    repaint = true;
  }
  if (state_.winch) {
    state_.winch = 0;
    repaint = true;
  }
  if (repaint) Repaint();
}

void Terminal::Repaint() {
  TerminalSize s = Size();
  renderer_->SetTerminalSize(s.cols, s.rows);
  pending_since_us_ = -1;
  Send(renderer_->Repaint(*screen_));
}

void Terminal::Send(std::string_view bytes) {
  published_ = 1 - published_;
  frames_[published_].assign(bytes);
  PublishFrame(&frames_[published_]);
  if (!WriteFrameUnderWay(-1)) HangUp();
}

}  // namespace tochki
