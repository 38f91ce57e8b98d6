#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/stop.h"

namespace tochki {

namespace {

// The process-wide state that the signal handlers reach. Only one Terminal
// is ever open.
int g_tty = -1;
int g_pipe[2] = {-1, -1};  // self-pipe: handlers write, the main flow reads
termios g_saved{};         // the modes found at start
volatile sig_atomic_t g_started = 0;
volatile sig_atomic_t g_put_back = 0;
volatile sig_atomic_t g_raw = 0;    // the modes are this run's raw ones, to be put back
volatile sig_atomic_t g_conts = 0;  // SIGCONTs so far
volatile sig_atomic_t g_winch = 0;
volatile sig_atomic_t g_tstp = 0;
volatile sig_atomic_t g_cont = 0;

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
struct sigaction g_old_actions[kHandled];
bool g_replaced[kHandled];

// Sets the terminal's modes; works from a background process group too.
void SetModes(const termios& t) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  while (tcsetattr(g_tty, TCSANOW, &t) < 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

termios RawModes() {
  termios t = g_saved;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Puts the modes and the signal handlers back as found, once. All signals
// are held from here to the end of the process, which follows: a handler
// that ends the run cannot cut the restore short, and a signal that arrives
// after its handler was put back (the SIGHUP of a hang-up that a failed read
// found first, say) cannot take the exit code with its default action.
// Async-signal-safe; the exit sequence's restore hook.
void PutBack() {
  int saved_errno = errno;
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  if (g_started && !g_put_back) {
    g_put_back = 1;
    // Only modes this run set: continued in the background, the terminal
    // belongs to another job, whose modes stay.
    if (g_raw) SetModes(g_saved);
    // SIGPIPE stays ignored: the run-time report that may follow must not
    // be cut short by a closed standard output, nor lose the exit code.
    for (int k = 0; k < kHandled; ++k)
      if (g_replaced[k] && kHandling[k].act != Act::kIgnore)
        sigaction(kHandling[k].sig, &g_old_actions[k], nullptr);
  }
  errno = saved_errno;
}

void Note(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) g_winch = 1;
  if (sig == SIGTSTP) g_tstp = 1;
  if (sig == SIGCONT) {
    g_cont = 1;
    g_conts = g_conts + 1;
  }
  char b = static_cast<char>(sig);
  (void)!write(g_pipe[1], &b, 1);
  errno = saved_errno;
}

void OnInterrupt(int) {
  PutBack();
  ExitProgram(255);
}

void OnEnd(int sig) {
  PutBack();
  ExitProgram(128 + sig);
}

// The processor's divide-error trap.
void OnDivideError(int) {
  PutBack();
  RuntimeStop(200, Site::here());
}

// Any other signal that ends a process: the terminal is put back, then the
// signal takes its default course (a core dump, say).
void OnFatal(int sig) {
  PutBack();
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

void InstallHandlers() {
  for (int k = 0; k < kHandled; ++k) {
    const Handling& h = kHandling[k];
    sigaction(h.sig, nullptr, &g_old_actions[k]);
    if (h.respect_ignore && g_old_actions[k].sa_handler == SIG_IGN) continue;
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
    g_replaced[k] = true;
  }
}

// The terminal hung up (or a read or write on it failed for good).
[[noreturn]] void HangUp() {
  PutBack();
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

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The process group is the terminal's foreground one (or the terminal
// cannot tell, which the next read or write then shows).
bool Foreground() {
  pid_t fg = tcgetpgrp(g_tty);
  return fg < 0 || fg == getpgrp();
}

// A job in the background leaves the terminal to the foreground job: it
// stops, as the kernel stops a background job that reads its terminal, until
// continued in the foreground. Returns at once where the stop is refused (an
// orphaned process group, SIGTTIN ignored); the run then goes on as it is.
void WaitForeground() {
  while (!Foreground()) {
    sig_atomic_t conts = g_conts;
    (void)raise(SIGTTIN);
    if (g_conts == conts) return;  // not stopped
  }
}

// Raw mode for the run, from the foreground. Noted as set before it is, so
// a signal that ends the run in between still puts the modes back.
void TakeTerminal() {
  WaitForeground();
  g_raw = 1;
  SetModes(RawModes());
}

// Stops the process with the terminal put back; returns when continued.
void Suspend() {
  SetModes(g_saved);
  g_raw = 0;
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

}  // namespace

bool Terminal::Open(std::string& error) {
  g_tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (g_tty < 0) {
    error =
        std::string("no controlling terminal (cannot open /dev/tty: ") + std::strerror(errno) + ")";
    return false;
  }
  g_tty = AboveStdio(g_tty);
  return true;
}

TerminalSize Terminal::Size() const {
  winsize ws{};
  TerminalSize s{80, 25};
  if (ioctl(g_tty, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_col > 0) s.cols = ws.ws_col;
    if (ws.ws_row > 0) s.rows = ws.ws_row;
  }
  return s;
}

bool Terminal::Start(Screen& screen, std::string& error) {
  if (tcgetattr(g_tty, &g_saved) < 0) {
    error = std::string("/dev/tty is not a terminal: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  for (int& fd : g_pipe) fd = AboveStdio(fd);
  screen_ = &screen;
  SetRestoreHook(&PutBack);
  InstallHandlers();
  // Started in the background ("tochki &"): nothing is touched until the
  // job is in the foreground, and the modes saved are the ones it gets there.
  WaitForeground();
  tcgetattr(g_tty, &g_saved);
  TerminalSize s = Size();
  renderer_.emplace(s.cols, s.rows);
  g_started = 1;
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
    n = read(g_tty, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  if (n <= 0) HangUp();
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
  for (;;) {
    ActOnSignals();
    if (!type_ahead_.empty()) {
      uint8_t code = type_ahead_.front();
      type_ahead_.pop_front();
      return code;
    }
    // A Ctrl-Break with no key behind it: a key without a character, so the
    // caller's break poll comes next.
    if (break_noted_) return 0;
    // A sequence in progress waits what is left of its time, and once that
    // is over still takes bytes already there (the program may have been
    // slow to get to them): only a quiet terminal ends it.
    int timeout = decoder_.Pending() ? EscapeWaitLeft() : -1;
    pollfd fds[2] = {{g_tty, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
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
    if (fds[0].revents) ReadInput();
  }
}

void Terminal::DrainSignalPipe() {
  char buf[64];
  while (read(g_pipe[0], buf, sizeof buf) > 0) {
  }
}

bool Terminal::PollBreakKey() {
  ActOnSignals();
  while (ReadInput()) {
  }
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

void Terminal::Show(Screen& screen) {
  ActOnSignals();
  Send(renderer_->Frame(screen));
}

void Terminal::Beep() {
  Send("\a");
}

// The handlers' flags are read on every key and every piece of output; the
// self-pipe only wakes the wait in WaitKey, which empties it when poll says
// it holds bytes, so the flags are looked at again right after.
void Terminal::ActOnSignals() {
  bool repaint = false;
  if (g_tstp) {
    g_tstp = 0;
    Suspend();
    repaint = true;
  }
  // Continued (after a stop of its own or one from outside): the modes may
  // have been changed meanwhile, and the screen drawn over. In the
  // background, the run waits for the foreground first.
  if (g_cont || repaint) {
    g_cont = 0;
    TakeTerminal();
    repaint = true;
  }
  if (g_winch) {
    g_winch = 0;
    repaint = true;
  }
  if (repaint) Repaint();
}

void Terminal::Repaint() {
  TerminalSize s = Size();
  renderer_->SetTerminalSize(s.cols, s.rows);
  Send(renderer_->Repaint(*screen_));
}

void Terminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(g_tty, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{g_tty, POLLOUT, 0};
      if (poll(&p, 1, -1) < 0 && errno != EINTR) HangUp();
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) HangUp();
      continue;
    }
    HangUp();
  }
}

}  // namespace tochki
