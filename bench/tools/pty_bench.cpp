// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The terminal side of the performance suite: runs tochki and a minimal C
// program (bench/tools/ref_tty.c) side by side on pseudo-terminals and
// prints one line per figure,
//   ratio <name> <tochki / reference> goal <at most>
// each preceded by lines of detail starting with "  ".
//
//   bench_pty <tochki> <ref_tty> <libfaketime.so.1>
//
// What it measures (the reference column in brackets):
//   bytes_dialogue  bytes read from the terminal's master side for a whole
//                   run with the count 0: the dialogue, the menu and the
//                   choice [teletype bytes];
//   bytes_listing   bytes from the wait at the menu to the end of the run,
//                   for 1000 points listed with the choice 3 (50 pages, each
//                   answered when its pause shows) [teletype bytes];
//   bytes_listing_1 the same with the choice 1 (the points inside the
//                   region) [teletype bytes];
//   bytes_no_match  the same with the choice 2, which lists none of the
//                   1000 points: the screen is cleared and the header line
//                   written 1000 times without a wait [teletype bytes];
//   key_echo        time from writing a key to the master until the read
//                   that brought the last byte of its echo returned, median
//                   over many keys [ref_tty echoing the same keys];
//   startup         time from fork until the read that brought the last
//                   byte of the heading and the first prompt returned,
//                   median over many starts [ref_tty, which opens /dev/tty
//                   and writes the same heading and prompt];
//   peak_rss        the high-water mark of resident memory (VmHWM), tochki
//                   at the last pause of the 1000-point listing [ref_tty
//                   after echoing a few keys].
// Teletype bytes are what a program that wrote every byte it puts on the
// screen straight to the terminal would send: the UTF-8 bytes of every text,
// echoed key and line end (CR LF, 2 bytes), plus one clear sequence
// (ESC [ H ESC [ 2 J, 7 bytes) for each screen clear. They are counted from
// the texts of the dialogue and from the screens at each pause (every row
// written is on the screen there, up to its last non-blank character, as no
// text of the program ends in a blank). The byte runs use a frozen clock
// (libfaketime), so the points, and with them the figures, are the same
// from run to run.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "term_view.h"

namespace {

using tochki::test::CursorPos;
using tochki::test::TermView;

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kStartSamples = 200;
constexpr int kEchoSamples = 2000;
constexpr int kPoints = 1000;
constexpr size_t kClearBytes = 7;    // ESC [ H ESC [ 2 J
constexpr size_t kLineEndBytes = 2;  // CR LF

const std::string kHeading = "Введите исходные данные:";
const std::string kPromptX = "X центра окружности : ";
const std::string kPromptY = "Y центра окружности : ";
const std::string kPromptR = "Радиус окружности : ";
const std::string kPromptA = "Сторона треугольника : ";
const std::string kPromptN = "Сколько точек обсчитывать (не более 1000) : ";
const std::string kMenuLast = "3 - все точки";
const std::string kHeader = "Номер     X         Y         Флаг";
const std::string kPause = "Нажмите Enter";

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "bench_pty: %s\n", what.c_str());
  std::exit(1);
}

double NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Characters (code points) in a UTF-8 text.
int Utf8Length(const std::string& s) {
  return static_cast<int>(
      std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A program on its own pseudo-terminal, its output fed to a terminal emulator.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env)
      : view_(kCols, kRows), name_(argv[0].substr(argv[0].rfind('/') + 1)) {
    winsize ws{};
    ws.ws_col = kCols;
    ws.ws_row = kRows;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) < 0) Die("openpty failed");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=xterm-256color"};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> args, envp;
    for (const auto& s : argv) args.push_back(const_cast<char*>(s.c_str()));
    args.push_back(nullptr);
    for (const auto& s : env) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_ = fork();
    if (pid_ < 0) Die("fork failed");
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(null, 1);  // the run-time report, if any
      if (slave > 2) close(slave);
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    close(slave);
    close(null);
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Reap();
    }
    if (master_ >= 0) close(master_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // When the last read from the master returned (before the emulator saw
  // its bytes), in microseconds of the monotonic clock.
  double LastReadUs() const { return last_read_us_; }
  const tochki::test::TermView& View() const { return view_; }
  const std::string& Output() const { return out_; }

  void Type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      Die("cannot type into the terminal");
  }

  // Reads what the program writes until the condition holds; dies after
  // `timeout_ms` without it.
  void WaitFor(const std::function<bool(const tochki::test::TermView&)>& cond, const char* what,
               int timeout_ms = 20000) {
    double deadline = NowUs() + timeout_ms * 1000.0;
    while (!cond(view_)) {
      double left = deadline - NowUs();
      if (left <= 0)
        Die(std::string("timed out waiting for ") + what + "; screen:\n" + view_.Dump());
      pollfd p{master_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left / 1000) + 1);
      if (r < 0 && errno != EINTR) Die("poll failed");
      if (r > 0 && !ReadSome()) Die(name_ + " ended while waiting for " + what);
    }
  }

  // Reads what the program writes until the condition holds (true) or the
  // program has ended (false, all it wrote read); dies after `timeout_ms`.
  bool WaitUntilOrEnd(const std::function<bool(const TermView&)>& cond, int timeout_ms = 20000) {
    double deadline = NowUs() + timeout_ms * 1000.0;
    while (!cond(view_)) {
      double left = deadline - NowUs();
      if (left <= 0) Die("timed out; screen:\n" + view_.Dump());
      pollfd p{master_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left / 1000) + 1);
      if (r < 0 && errno != EINTR) Die("poll failed");
      if (r > 0 && !ReadSome()) return false;
    }
    return true;
  }

  // Waits for the program to end, reading what it writes; its exit code.
  int WaitExit() {
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) Die(name_ + " did not end");
      if (!ReadSome()) break;
    }
    return Reap();
  }

  // The high-water mark of its resident memory, in KiB.
  long PeakRssKiB() const {
    std::string path = "/proc/" + std::to_string(pid_) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) Die("cannot read " + path);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    if (kib < 0) Die("no VmHWM in " + path);
    return kib;
  }

 private:
  // One read of what is there; false at end of file (the program is gone).
  bool ReadSome() {
    char buf[8192];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      last_read_us_ = NowUs();
      out_.append(buf, static_cast<size_t>(n));
      view_.Feed(std::string_view(buf, static_cast<size_t>(n)));
      return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
  }
  int Reap() {
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

  tochki::test::TermView view_;
  std::string name_;
  int master_ = -1;
  pid_t pid_ = -1;
  double last_read_us_ = 0;
  std::string out_;
};

// The UTF-8 bytes of the text rows `from`..`to` show (see the top).
size_t TextShown(const tochki::test::TermView& v, int from, int to) {
  size_t n = 0;
  for (int r = from; r <= to; ++r) n += v.RowTrimmed(r).size();
  return n;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void Ratio(const char* name, double value, double goal) {
  std::printf("ratio %s %.3f goal %.2f\n", name, value, goal);
  std::fflush(stdout);
}

bool PromptShown(const tochki::test::TermView& v, int row, const std::string& prompt, int col) {
  return v.RowTrimmed(row) == Trimmed(prompt) && v.Cursor() == tochki::test::CursorPos{col, row};
}

// The first screen: the heading and the first prompt, the cursor after it.
bool FirstPrompt(const tochki::test::TermView& v) {
  return v.RowTrimmed(1) == kHeading && PromptShown(v, 2, kPromptX, 23);
}

// Answers the dialogue (0, 0, 0.25, 1, then `count`), waiting for each
// prompt; the teletype bytes of it, the clear before it included.
size_t Dialogue(Child& c, const std::string& count = "1000") {
  struct Step {
    const std::string& prompt;
    int row;
    std::string answer;
  };
  const Step steps[] = {{kPromptX, 2, "0"},
                        {kPromptY, 3, "0"},
                        {kPromptR, 4, "0.25"},
                        {kPromptA, 5, "1"},
                        {kPromptN, 6, count}};
  size_t teletype = kClearBytes + kHeading.size() + kLineEndBytes;
  for (const Step& s : steps) {
    int col = 1 + Utf8Length(s.prompt);
    c.WaitFor([&](const TermView& v) { return PromptShown(v, s.row, s.prompt, col); }, "a prompt");
    c.Type(s.answer + "\r");
    teletype += s.prompt.size() + s.answer.size() + kLineEndBytes;
  }
  return teletype;
}

// Waits for the menu; the teletype bytes of it, its clear included.
size_t Menu(Child& c) {
  c.WaitFor(
      [](const TermView& v) {
        return v.RowTrimmed(6) == kMenuLast && v.Cursor() == CursorPos{1, 7};
      },
      "the menu");
  return kClearBytes + TextShown(c.View(), 1, 6) + 6 * kLineEndBytes;
}

std::vector<std::string> Rows(const TermView& v) {
  std::vector<std::string> rows;
  for (int r = 1; r <= kRows; ++r) rows.push_back(v.RowTrimmed(r));
  return rows;
}

// The index in a data row of the listing (its first five columns).
int IndexIn(const std::string& row) {
  return std::atoi(row.substr(0, 5).c_str());
}

// The choice typed at the menu, then every page answered once its pause
// shows, to the end of the run. Returns the teletype bytes from the choice
// on; calls `at_pause` (with the page's number) while the program waits at
// a pause.
//
// Each pass of the listing that finds no row on the page yet clears the
// screen and writes the header line, listed point or not: a page whose
// first row is point f, after a page that ended with point e, was opened
// f - e times; passes after the last page end with no point listed open it
// once each, up to the last point.
size_t Listing(
    Child& c, const std::string& choice, const std::function<void(int)>& at_pause = [](int) {}) {
  const size_t opening = kClearBytes + kHeader.size() + kLineEndBytes;
  c.Type(choice + "\r");
  size_t teletype = choice.size() + kLineEndBytes;
  std::vector<std::string> last_pause;
  int last_listed = 0;  // the point whose row ended the last page
  for (int page = 1;; ++page) {
    // A pause: the prompt on the row above the cursor, in column 1, on a
    // screen that is not the last pause's.
    bool ended = !c.WaitUntilOrEnd([&](const TermView& v) {
      const CursorPos at = v.Cursor();
      return at.col == 1 && at.row >= 2 && v.RowTrimmed(at.row - 1) == kPause &&
             Rows(v) != last_pause;
    });
    const TermView& v = c.View();
    if (ended) {
      if (v.RowTrimmed(1) != kHeader || Rows(v) == last_pause) return teletype;
      // A last page without a pause, or the header alone: no point listed
      // since the last page end.
      const int rows = v.Cursor().row - 2;  // data rows below the header
      if (rows == 0) return teletype + static_cast<size_t>(kPoints - last_listed) * opening;
      return teletype + static_cast<size_t>(IndexIn(v.RowTrimmed(2)) - last_listed) * opening +
             TextShown(v, 2, rows + 1) + static_cast<size_t>(rows) * kLineEndBytes;
    }
    // Header, rows, two empty rows, the prompt; then the Enter's echo.
    const int pause_row = v.Cursor().row - 1;
    const int rows = pause_row - 4;
    teletype += static_cast<size_t>(IndexIn(v.RowTrimmed(2)) - last_listed) * opening +
                TextShown(v, 2, pause_row) + static_cast<size_t>(pause_row - 1) * kLineEndBytes +
                kLineEndBytes;
    last_listed = IndexIn(v.RowTrimmed(rows + 1));
    last_pause = Rows(v);
    at_pause(page);
    c.Type("\r");
  }
}

void Ratio(const char* name, size_t sent, size_t teletype, double goal, const char* what) {
  std::printf("  %s: %zu bytes sent, %zu teletype bytes\n", what, sent, teletype);
  Ratio(name, static_cast<double>(sent) / static_cast<double>(teletype), goal);
}

Child FrozenClockRun(const std::string& tochki, const std::string& faketime) {
  return Child({tochki}, {"FAKETIME=2026-01-01 12:34:56.78", "LD_PRELOAD=" + faketime,
                          "FAKETIME_DONT_FAKE_MONOTONIC=1"});
}

void MeasureBytes(const std::string& tochki, const std::string& faketime) {
  {
    Child c = FrozenClockRun(tochki, faketime);
    size_t teletype = Dialogue(c, "0");
    teletype += Menu(c);
    c.Type("3\r");
    teletype += 1 + kLineEndBytes;
    if (c.WaitExit() != 0) Die("the run with the count 0 did not end with 0");
    Ratio("bytes_dialogue", c.Output().size(), teletype, 1.05, "dialogue, count 0 (whole run)");
  }
  struct Case {
    const char* name;
    const char* choice;
    double goal;
    const char* what;
  };
  const Case cases[] = {
      {"bytes_listing", "3", 0.88, "1000-point listing, choice 3 (50 pauses)"},
      {"bytes_listing_1", "1", 0.75, "1000-point listing, choice 1"},
      {"bytes_no_match", "2", 0.05, "1000-point listing, choice 2 (no point listed)"},
  };
  for (const Case& k : cases) {
    Child c = FrozenClockRun(tochki, faketime);
    Dialogue(c);
    Menu(c);
    const size_t split = c.Output().size();
    const size_t teletype = Listing(c, k.choice);
    if (c.WaitExit() != 0) Die(std::string("the listing ") + k.name + " did not end with 0");
    if (k.choice == std::string("2") &&
        !(c.View().RowTrimmed(1) == kHeader && c.View().RowTrimmed(2).empty()))
      Die("the choice 2 listed points; the no-match figure needs another choice");
    Ratio(k.name, c.Output().size() - split, teletype, k.goal, k.what);
  }
}

void MeasureStartup(const std::string& tochki, const std::string& ref) {
  std::vector<double> ours, theirs;
  for (int k = 0; k < 2 * kStartSamples; ++k) {
    bool mine = k % 2 == 0;
    double t0 = NowUs();
    Child c({mine ? tochki : ref}, {});
    c.WaitFor(FirstPrompt, "the first prompt");
    (mine ? ours : theirs).push_back(c.LastReadUs() - t0);
  }
  double a = Median(ours), b = Median(theirs);
  std::printf("  start to first prompt drawn, median of %d: tochki %.0f us, C program %.0f us\n",
              kStartSamples, a, b);
  Ratio("startup", a / b, 1.5);
}

void MeasureEcho(const std::string& tochki, const std::string& ref) {
  Child ours({tochki}, {}), theirs({ref}, {});
  ours.WaitFor(FirstPrompt, "the first prompt");
  theirs.WaitFor(FirstPrompt, "the first prompt");
  std::vector<double> a, b;
  for (int k = 0; k < 2 * kEchoSamples; ++k) {
    Child& c = k % 2 == 0 ? ours : theirs;
    // '5' then Backspace (DEL), so the line stays short.
    bool digit = (k / 2) % 2 == 0;
    int col = digit ? 24 : 23;
    usleep(200);  // the program idle, waiting for a key, as between keystrokes
    double t0 = NowUs();
    c.Type(digit ? "5" : "\x7f");
    c.WaitFor(
        [&](const tochki::test::TermView& v) {
          return v.Cursor() == tochki::test::CursorPos{col, 2} &&
                 v.RowTrimmed(2) == (digit ? Trimmed(kPromptX) + " 5" : Trimmed(kPromptX));
        },
        "a key's echo");
    (k % 2 == 0 ? a : b).push_back(c.LastReadUs() - t0);
  }
  double ma = Median(a), mb = Median(b);
  std::printf("  key echo through the terminal, median of %d: tochki %.1f us, C program %.1f us\n",
              kEchoSamples, ma, mb);
  Ratio("key_echo", ma / mb, 1.2);
}

void MeasureRss(const std::string& tochki, const std::string& ref) {
  long ours = 0;
  {
    Child c({tochki}, {});
    Dialogue(c);
    Menu(c);
    Listing(c, "3", [&](int page) {
      if (page == kPoints / 20) ours = c.PeakRssKiB();
    });
    c.WaitExit();
  }
  long theirs = 0;
  {
    Child c({ref}, {});
    c.WaitFor(FirstPrompt, "the first prompt");
    c.Type("5");
    c.WaitFor(
        [](const tochki::test::TermView& v) {
          return v.Cursor() == tochki::test::CursorPos{24, 2};
        },
        "a key's echo");
    theirs = c.PeakRssKiB();
    c.Type("q");
    c.WaitExit();
  }
  std::printf("  peak resident memory: tochki %ld KiB (1000-point run), C program %ld KiB\n", ours,
              theirs);
  Ratio("peak_rss", static_cast<double>(ours) / static_cast<double>(theirs), 2.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_pty TOCHKI REF_TTY LIBFAKETIME\n");
    return 2;
  }
  std::string tochki = argv[1], ref = argv[2], faketime = argv[3];
  signal(SIGPIPE, SIG_IGN);
  MeasureBytes(tochki, faketime);
  MeasureEcho(tochki, ref);
  MeasureStartup(tochki, ref);
  MeasureRss(tochki, ref);
}
