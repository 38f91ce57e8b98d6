// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

namespace tochki::test {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sum of the named counts of a process's /proc/PID/io, or -1.
long IoCount(pid_t pid, std::initializer_list<std::string_view> keys) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  long sum = -1, n = 0;
  for (std::string key; in >> key >> n;) {
    for (std::string_view k : keys)
      if (key == k) sum = (sum < 0 ? 0 : sum) + n;
  }
  return sum;
}

// The read and write system calls of a process, or -1.
long CallsOf(pid_t pid) {
  return IoCount(pid, {"syscr:", "syscw:"});
}

// Where the test clock starts: any value will do, it is only moved on.
constexpr int64_t kClockStartUs = 1000000000000;

void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const RunOptions& o, int slave, const std::string& dir,
                            char* const* argv, char* const* envp) {
  setsid();
  if (o.controlling_tty) ioctl(slave, TIOCSCTTY, 0);
  // Start from the dispositions a shell gives a foreground job.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGWINCH})
    signal(sig, SIG_DFL);
  for (int sig : o.ignored_signals) signal(sig, SIG_IGN);
  for (const auto& [resource, limit] : o.limits) {
    const rlimit l{limit, limit};
    if (setrlimit(resource, &l) != 0) _exit(125);
  }
  std::string in = dir + "/stdin", out = dir + "/stdout", err = dir + "/stderr";
  int fd_in = (o.stdin_from_file || !o.controlling_tty) ? open(in.c_str(), O_RDONLY) : slave;
  int fd_out = o.stdout_fd >= 0                           ? o.stdout_fd
               : (o.stdout_to_file || !o.controlling_tty) ? open(out.c_str(), O_WRONLY)
                                                          : slave;
  int fd_err = open(err.c_str(), O_WRONLY);
  if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(126);
  dup2(fd_in, 0);
  dup2(fd_out, 1);
  dup2(fd_err, 2);
  if (o.stdout_closed) close(1);
  for (int fd = 3; fd < 256; ++fd) close(fd);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

PtyProcess::PtyProcess(RunOptions options) : view_(options.cols, options.rows) {
  view_.SetAnswerSink([this](std::string_view s) {
    if (master_ >= 0) (void)!write(master_, s.data(), s.size());
  });
  Spawn(options);
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0 && !status_.exited && status_.signal == 0) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (clock_ != nullptr) munmap(clock_, 4 * sizeof(int64_t));
  if (!dir_.empty()) {
    for (const char* f : {"/stdin", "/stdout", "/stderr", "/run.csv", "/run.svg", "/clock"}) {
      unlink((dir_ + f).c_str());
    }
    rmdir(dir_.c_str());
  }
}

void PtyProcess::Spawn(const RunOptions& o) {
  char tmpl[] = "/tmp/tochki-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) Fail("mkdtemp");
  dir_ = tmpl;
  for (const char* f : {"/stdin", "/stdout", "/stderr"}) std::ofstream(dir_ + f).flush();

  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(o.cols);
  ws.ws_row = static_cast<unsigned short>(o.rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) < 0) Fail("openpty");
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &before_);
  if (!o.typed_ahead.empty()) Type(o.typed_ahead);

  std::vector<std::string> args = o.wrapper;
  args.push_back(o.test_clock ? TOCHKI_HOOKED_BINARY : o.binary);
  args.insert(args.end(), o.args.begin(), o.args.end());
  // The suite run again with the options that add to a run given to every
  // run that has no arguments of its own: the seed is the frozen clock's,
  // and the files go beside the standard streams'. The screens must not
  // change.
  if (o.args.empty() && std::getenv("TOCHKI_E2E_RUN_OPTIONS") != nullptr) {
    for (const std::string& a :
         {std::string("--seed"), std::string("944639010"), std::string("--csv"), dir_ + "/run.csv",
          std::string("--svg"), dir_ + "/run.svg"}) {
      args.push_back(a);
    }
  }
  std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=xterm-256color"};
  for (const auto& entry : o.env) {
    const std::string name = entry.first + "=";
    std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
    env.push_back(name + entry.second);
  }
  // A sanitized build's settings reach the program too (make asan sets them).
  for (const char* k : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(k)) env.push_back(std::string(k) + "=" + v);
  }
  if (!o.faketime.empty()) {
    env.push_back("FAKETIME=" + o.faketime);
    env.push_back(std::string("LD_PRELOAD=") + TOCHKI_FAKETIME_LIB);
  }
  if (o.test_clock) {
    const std::string path = dir_ + "/clock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int64_t start[4] = {kClockStartUs, 0, 0, 0};
    if (fd < 0 || write(fd, start, sizeof start) != sizeof start) Fail("test clock");
    void* map = mmap(nullptr, sizeof start, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) Fail("test clock");
    clock_ = static_cast<int64_t*>(map);
    env.push_back("TOCHKI_TEST_CLOCK=" + path);
  }
  std::vector<char*> argv, envp;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) ExecChild(o, slave_, dir_, argv.data(), envp.data());
}

void PtyProcess::Type(std::string_view bytes) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // hung up
    // The terminal's input is full: read the program's output while it
    // reads, and write again as soon as there is room.
    if (std::chrono::steady_clock::now() > deadline) return;
    pollfd room{master_, POLLIN | POLLOUT, 0};
    if (poll(&room, 1, 5) > 0 && (room.revents & POLLIN) && !Pump(0ms)) Reap(false);
    Reap(false);
    if (status_.exited || status_.signal) return;
  }
}

void PtyProcess::TypeSplit(std::string_view bytes, size_t chunk, std::chrono::milliseconds pause) {
  while (!bytes.empty()) {
    size_t n = std::min(chunk, bytes.size());
    Type(bytes.substr(0, n));
    bytes.remove_prefix(n);
    if (!bytes.empty()) Pause(pause);
  }
}

void PtyProcess::Pause(std::chrono::milliseconds how_long) {
  auto until = std::chrono::steady_clock::now() + how_long;
  for (auto now = until - how_long; now < until; now = std::chrono::steady_clock::now())
    if (!Pump(std::chrono::duration_cast<std::chrono::milliseconds>(until - now))) usleep(1000);
}

bool PtyProcess::Pump(std::chrono::milliseconds wait) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  int r = poll(&p, 1, static_cast<int>(wait.count()));
  if (r <= 0) return r == 0 || errno == EINTR;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) {
    output_.append(buf, static_cast<size_t>(n));
    view_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void PtyProcess::Reap(bool block) {
  if (pid_ <= 0 || status_.exited || status_.signal) return;
  // Ended but not yet reaped: its counts are still there to read.
  siginfo_t ended{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) ==
          0 &&
      ended.si_pid == pid_)
    final_calls_ = CallsOf(pid_);
  int st = 0;
  pid_t r;
  do {
    r = wait4(pid_, &st, block ? 0 : WNOHANG, &usage_);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  if (WIFEXITED(st)) {
    status_.exited = true;
    status_.code = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    status_.signal = WTERMSIG(st);
  }
}

bool PtyProcess::WaitFor(const std::function<bool(const TermView&)>& cond,
                         std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cond(view_)) return true;
    Reap(false);
    if (status_.exited || status_.signal) {
      while (master_ >= 0) {  // what it wrote before it ended
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !Pump(0ms)) break;
      }
      return cond(view_);
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(20ms);
  }
}

bool PtyProcess::WaitForRow(int r, std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor([&](const TermView& v) { return v.RowTrimmed(r).starts_with(text); }, timeout);
}

bool PtyProcess::WaitForCursor(int col, int row, std::chrono::milliseconds timeout) {
  return WaitFor([&](const TermView& v) { return v.Cursor() == CursorPos{col, row}; }, timeout);
}

bool PtyProcess::WaitExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Reap(false);
    if (status_.exited || status_.signal) break;
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (master_ < 0) {
      usleep(5000);
    } else if (!Pump(20ms)) {
      usleep(5000);
    }
  }
  while (master_ >= 0) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !Pump(0ms)) break;
  }
  return true;
}

long PtyProcess::ReadWriteCalls() const {
  return status_.exited || status_.signal ? final_calls_ : CallsOf(pid_);
}

void PtyProcess::AdvanceClock(std::chrono::microseconds by) {
  if (clock_ == nullptr) throw std::runtime_error("no test clock");
  __atomic_add_fetch(&clock_[0], by.count(), __ATOMIC_SEQ_CST);
  // Readings counted from here on are of the new time: the program counts
  // each one before it reads.
  readings_at_move_ = __atomic_load_n(&clock_[1], __ATOMIC_SEQ_CST);
  // A key wait under the test's clock lasts until a signal cuts it short;
  // the program then looks at the clock to see what is left of it. The
  // resize it takes this for repaints the screen as it is.
  kill(pid_, SIGWINCH);
}

bool PtyProcess::WaitClockSeen(std::chrono::milliseconds timeout) {
  if (clock_ == nullptr) throw std::runtime_error("no test clock");
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (__atomic_load_n(&clock_[1], __ATOMIC_SEQ_CST) < readings_at_move_ + 2) {
    Reap(false);
    if (status_.exited || status_.signal) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(1ms);
  }
  return true;
}

void PtyProcess::HoldClockAfter(int64_t readings) {
  if (clock_ == nullptr) throw std::runtime_error("no test clock");
  __atomic_store_n(&clock_[2], __atomic_load_n(&clock_[1], __ATOMIC_SEQ_CST) + readings,
                   __ATOMIC_SEQ_CST);
}

bool PtyProcess::WaitClockHeld(std::chrono::milliseconds timeout) {
  if (clock_ == nullptr) throw std::runtime_error("no test clock");
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (__atomic_load_n(&clock_[3], __ATOMIC_SEQ_CST) == 0) {
    Reap(false);
    if (status_.exited || status_.signal) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(1ms);
  }
  return true;
}

bool PtyProcess::TypeAndWaitRead(std::string_view bytes, std::chrono::milliseconds timeout) {
  const long before = IoCount(pid_, {"rchar:"});
  Type(bytes);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const long now = IoCount(pid_, {"rchar:"});
    if (before >= 0 && now >= before + static_cast<long>(bytes.size())) return true;
    Reap(false);
    if (status_.exited || status_.signal) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump(1ms);
  }
}

void PtyProcess::Signal(int sig) {
  kill(pid_, sig);
}

void PtyProcess::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyProcess::StopOutput() {
  tcflow(slave_, TCOOFF);
}

void PtyProcess::Resize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
  view_.Resize(cols, rows);
}

std::string PtyProcess::StdoutBytes() const {
  return ReadFile(dir_ + "/stdout");
}
std::string PtyProcess::StderrBytes() const {
  return ReadFile(dir_ + "/stderr");
}

termios PtyProcess::TermiosNow() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool IsRaw(const termios& t) {
  return !(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) &&
         !(t.c_iflag & (IXON | ICRNL | INLCR | IGNCR)) && !(t.c_oflag & OPOST) &&
         t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0;
}

}  // namespace tochki::test
