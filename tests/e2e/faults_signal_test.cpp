// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Faults from outside during a whole 1000-point run: signals at random
// moments, the terminal hanging up, stops and continues under a job-control
// shell, the program put in the background. Each ends with the exit code of
// its cause and the terminal's settings exactly as they were, and the
// terminal showing a screen the run showed, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "faults_support.h"
#include "support/eventually.h"
#include "support/own_command_line.h"

namespace tochki::test {
namespace {

// ---- a minimal job-control shell ------------------------------------------
//
// The test binary started again as the program's wrapper, with
// TOCHKI_E2E_JOB_SHELL set. It leads the terminal's session, starts the
// program in a process group of its own in the foreground (so the program's
// group is not orphaned and a SIGTSTP really stops it), and then, as a
// shell's bg and fg do with the terminal:
//   SIGUSR1  the shell's own group takes the foreground (the program's is
//            then in the background)
//   SIGUSR2  the program's group gets the foreground back
// It ends when the program ends, with its exit code or its signal. With
// TOCHKI_E2E_JOB_SHELL=bg the program starts in the background (as after
// "tochki &").

[[noreturn]] void JobShell(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  sigset_t set, old;
  sigemptyset(&set);
  for (int sig : {SIGCHLD, SIGUSR1, SIGUSR2}) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, &old);
  signal(SIGTTOU, SIG_IGN);  // the shell sets the foreground from the background too
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
  int go[2];
  if (tty < 0 || pipe2(go, O_CLOEXEC) < 0) _exit(125);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    char b;
    (void)!read(go[0], &b, 1);  // until the group is in the foreground
    signal(SIGTTOU, SIG_DFL);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(child, child);
  if (std::string(std::getenv("TOCHKI_E2E_JOB_SHELL")) != "bg") tcsetpgrp(tty, child);
  (void)!write(go[1], "g", 1);
  for (;;) {
    int sig = 0;
    sigwait(&set, &sig);
    if (sig == SIGUSR1) tcsetpgrp(tty, getpgrp());
    if (sig == SIGUSR2) tcsetpgrp(tty, child);
    int st = 0;
    if (waitpid(child, &st, WNOHANG) != child) continue;
    if (WIFEXITED(st)) _exit(WEXITSTATUS(st));
    signal(WTERMSIG(st), SIG_DFL);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    raise(WTERMSIG(st));
    _exit(128 + WTERMSIG(st));
  }
}

// Before any test runs: in the wrapper's role, be the shell.
[[maybe_unused]] const bool kJobShellRole = [] {
  if (std::getenv("TOCHKI_E2E_JOB_SHELL") == nullptr) return false;
  std::vector<std::string> args = OwnCommandLine();
  args.erase(args.begin());  // the test binary itself
  JobShell(args);
}();

// What /proc tells of a process: its state letter and the terminal's
// foreground process group.
struct ProcStat {
  char state = '?';
  pid_t tpgid = 0;
};

ProcStat ReadStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ProcStat st;
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return st;
  std::istringstream f(s.substr(close + 2));
  // state ppid pgrp session tty_nr tpgid
  long ppid, pgrp, session, tty, tpgid;
  f >> st.state >> ppid >> pgrp >> session >> tty >> tpgid;
  st.tpgid = static_cast<pid_t>(tpgid);
  return st;
}

// The program run under the job shell. Signals for the program go to
// Program(); the PtyProcess's own process is the shell.
class Job {
 public:
  explicit Job(RunOptions o = {}, bool background = false)
      : p_(WithShell(std::move(o), background)) {
    EXPECT_TRUE(Eventually([&] { return ReadChild() > 0; })) << "the shell started no program";
    program_ = ReadChild();
  }
  ~Job() {
    if (program_ > 0) kill(program_, SIGKILL);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  PtyProcess& Pty() { return p_; }
  pid_t Program() const { return program_; }
  void Signal(int sig) { kill(program_, sig); }
  ProcStat Stat() const { return ReadStat(program_); }

  // As a shell's bg and fg move the terminal's foreground.
  ::testing::AssertionResult Background() { return Move(SIGUSR1, p_.Pid()); }
  ::testing::AssertionResult Foreground() { return Move(SIGUSR2, program_); }

  ::testing::AssertionResult WaitState(char state) {
    if (Eventually([&] { return Stat().state == state; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "state " << Stat().state << ", want " << state;
  }

 private:
  static RunOptions WithShell(RunOptions o, bool background) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';
    o.wrapper = {self};
    o.env.emplace_back("TOCHKI_E2E_JOB_SHELL", background ? "bg" : "fg");
    return o;
  }
  pid_t ReadChild() const {
    std::ifstream in("/proc/" + std::to_string(p_.Pid()) + "/task/" + std::to_string(p_.Pid()) +
                     "/children");
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
  }
  ::testing::AssertionResult Move(int command, pid_t group) {
    kill(p_.Pid(), command);
    if (Eventually([&] { return Stat().tpgid == group; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the foreground group is " << Stat().tpgid;
  }

  PtyProcess p_;
  pid_t program_ = 0;
};

void ExpectEnded(PtyProcess& p, int code) {
  ASSERT_TRUE(p.WaitExit(5s)) << "still running:\n" << p.View().Dump();
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, code);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(p.StdoutBytes(), "");
}

// ---- signals at random moments of a whole run ------------------------------

enum class Moment {
  kDialogue,  // some of the dialogue's bytes typed, then a random wait
  kPause,     // waiting at the end of a page
  kPage,      // the Enter that ends a pause typed, the next page being drawn
};

struct MomentCase {
  Moment kind;
  size_t typed;  // kDialogue: bytes of the dialogue typed
  int page;      // kPause: the page waited at; kPage: the page drawn
  int wait_us;   // between the last byte typed and the signal
  std::string Describe() const {
    const char* names[] = {"dialogue", "pause", "page"};
    return std::string(names[static_cast<int>(kind)]) + " typed " + std::to_string(typed) +
           " page " + std::to_string(page) + " wait " + std::to_string(wait_us) + "us";
  }
};

// A fixed list drawn from a seeded generator: two moments of each kind.
std::vector<MomentCase> RandomMoments(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<MomentCase> out;
  for (int k = 0; k < 2; ++k) {
    out.push_back({Moment::kDialogue,
                   static_cast<size_t>(pick(0, static_cast<int>(WholeRun::Dialogue().size()))), 0,
                   pick(0, 20000)});
    out.push_back({Moment::kPause, 0, pick(1, WholeRun::kPages), pick(0, 5000)});
    out.push_back({Moment::kPage, 0, pick(1, WholeRun::kPages), pick(0, 1500)});
  }
  return out;
}

// Brings the run to the moment; false if it never got there.
::testing::AssertionResult ReachMoment(PtyProcess& p, const MomentCase& m) {
  const WholeRun& run = TheRun();
  if (auto first = WaitFirstPrompt(p); !first) return first;
  switch (m.kind) {
    case Moment::kDialogue:
      p.Type(WholeRun::Dialogue().substr(0, m.typed));
      break;
    case Moment::kPause:
      p.Type(WholeRun::UpToPause(m.page));
      if (auto at = Shows(p, run.pauses[static_cast<size_t>(m.page - 1)]); !at) return at;
      break;
    case Moment::kPage: {
      // The screen before the page (the menu, or the pause that ends the
      // page before it), then the Enter that starts it.
      const std::string script = WholeRun::UpToPause(m.page);
      p.Type(script.substr(0, script.size() - 1));
      ScreenModel before = run.menu;
      if (m.page == 1) {
        before.Put("3");
      } else {
        before = run.pauses[static_cast<size_t>(m.page - 2)];
      }
      if (auto at = Shows(p, before); !at) return at;
      p.Type("\r");
      break;
    }
  }
  usleep(static_cast<useconds_t>(m.wait_us));
  return ::testing::AssertionSuccess();
}

struct SignalCase {
  const char* name;
  int sig;
  int code;
  uint32_t seed;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultSignal : public ::testing::TestWithParam<SignalCase> {};

// Each moment in a run of its own: the signal ends the run at once with its
// exit code, no report, the terminal's settings as they were, and the
// terminal left showing the screen the run had come to: the pause it waits
// at, or one of the screens it shows between the keys typed last and the
// next wait (the frame drawn last finished, not cut off).
TEST_P(FaultSignal, AtRandomMomentsOfAWholeRun) {
  ASSERT_FALSE(RunSteps().empty());
  for (const MomentCase& m : RandomMoments(GetParam().seed)) {
    SCOPED_TRACE(m.Describe());
    PtyProcess p(FrozenClock());
    ASSERT_TRUE(ReachMoment(p, m));
    ASSERT_TRUE(IsRaw(p.TermiosNow()));
    p.Signal(GetParam().sig);
    ExpectEnded(p, GetParam().code);
    switch (m.kind) {
      case Moment::kDialogue:
        EXPECT_TRUE(ShowsAStepOfTheRun(p.View(), 0, m.typed));
        break;
      case Moment::kPause:
        EXPECT_TRUE(ScreenIs(p.View(), TheRun().pauses[static_cast<size_t>(m.page - 1)]));
        break;
      case Moment::kPage: {
        const size_t typed = WholeRun::UpToPause(m.page).size();
        EXPECT_TRUE(ShowsAStepOfTheRun(p.View(), typed - 1, typed));
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, 255, 0x1A2B3C01},
                                           SignalCase{"Terminate", SIGTERM, 143, 0x1A2B3C02},
                                           SignalCase{"HangUp", SIGHUP, 129, 0x1A2B3C03}),
                         [](const ::testing::TestParamInfo<SignalCase>& c) {
                           return std::string(c.param.name);
                         });

// ---- the terminal hangs up -------------------------------------------------

struct HangUpCase {
  const char* name;
  bool sighup_ignored;  // started under nohup: only the read and write errors tell
};
void PrintTo(const HangUpCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultHangUp : public ::testing::TestWithParam<HangUpCase> {};

// The master side closed at a moment of each kind: the program ends with 129
// and makes next to no read or write calls on the dead terminal (a spin
// would make them by the thousand). A count, not a time: a loaded machine
// changes nothing in it.
TEST_P(FaultHangUp, EndsPromptlyWithoutSpinning) {
  const MomentCase moments[] = {
      {Moment::kDialogue, 7, 0, 0},
      {Moment::kPause, 0, 17, 0},
      {Moment::kPage, 0, 30, 200},
      {Moment::kPage, 0, 1, 0},
  };
  for (const MomentCase& m : moments) {
    SCOPED_TRACE(m.Describe());
    RunOptions o = FrozenClock();
    if (GetParam().sighup_ignored) o.ignored_signals = {SIGHUP};
    PtyProcess p(o);
    ASSERT_TRUE(ReachMoment(p, m));
    const long calls_before = p.ReadWriteCalls();
    ASSERT_GE(calls_before, 0);
    p.CloseMaster();
    ASSERT_TRUE(p.WaitExit(5s)) << "still running after the hang-up";
    EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
    EXPECT_EQ(p.Status().code, 129);
    EXPECT_EQ(p.StdoutBytes(), "");
    // The rest of a page at most (a read and a frame for each of its rows),
    // then the failed read, the frame and the modes.
    EXPECT_LT(p.ReadWriteCalls() - calls_before, 200) << "read and write calls after the hang-up";
  }
}

// Hung up while stopped from outside: the hang-up continues it, and it ends
// with 129 as promptly.
TEST_P(FaultHangUp, WhileStopped) {
  RunOptions o;
  if (GetParam().sighup_ignored) o.ignored_signals = {SIGHUP};
  PtyProcess p(o);
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("12");
  ASSERT_TRUE(p.WaitForCursor(25, 2));
  p.Signal(SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return ReadStat(p.Pid()).state == 'T'; }));
  p.CloseMaster();
  ASSERT_TRUE(p.WaitExit(5s)) << "still running after the hang-up";
  EXPECT_TRUE(p.Status().exited) << "killed by signal " << p.Status().signal;
  EXPECT_EQ(p.Status().code, 129);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultHangUp,
                         ::testing::Values(HangUpCase{"MasterClosed", false},
                                           HangUpCase{"MasterClosedUnderNohup", true}),
                         [](const ::testing::TestParamInfo<HangUpCase>& c) {
                           return std::string(c.param.name);
                         });

// ---- job control -------------------------------------------------------------

// Taken out of the foreground while it waits for a key (raw mode still set),
// then terminated: the restore from the background must not stop it.
TEST(FaultJob, TerminatedInTheBackgroundExitsInsteadOfStopping) {
  Job j;
  PtyProcess& p = j.Pty();
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("4");
  ASSERT_TRUE(p.WaitForCursor(24, 2));
  ASSERT_TRUE(j.Background());
  ASSERT_TRUE(IsRaw(p.TermiosNow()));
  j.Signal(SIGTERM);
  ExpectEnded(p, 143);
  EXPECT_TRUE(ScreenIs(p.View(), {kHeading, kPromptX + "4"}, {24, 2}));
}

// Stopped from outside: the terminal is put back before the stop. Continued
// in the background (a shell's bg), the program leaves the terminal to the
// foreground job: it stops again (as a background job stops on terminal
// input) with no raw mode set and nothing drawn. Terminated there it exits
// 143 with the terminal as the shell has it.
TEST(FaultJob, ContinuedInTheBackgroundLeavesTheTerminalAlone) {
  Job j;
  PtyProcess& p = j.Pty();
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("4");
  ASSERT_TRUE(p.WaitForCursor(24, 2));
  j.Signal(SIGTSTP);
  ASSERT_TRUE(j.WaitState('T'));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  ASSERT_TRUE(j.Background());
  const size_t drawn = p.Output().size();
  j.Signal(SIGCONT);
  ASSERT_TRUE(j.WaitState('T'));
  p.Pause(50ms);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(p.Output().size(), drawn) << "drew on the terminal from the background";
  j.Signal(SIGTERM);
  j.Signal(SIGCONT);
  ExpectEnded(p, 143);
}

// Started in the background ("tochki &"): nothing is touched until the
// shell brings it to the foreground; then the run starts as usual.
TEST(FaultJob, StartedInTheBackgroundWaitsForTheForeground) {
  Job j({}, true);
  PtyProcess& p = j.Pty();
  ASSERT_TRUE(j.WaitState('T'));
  p.Pause(50ms);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(p.Output(), "");
  ASSERT_TRUE(j.Foreground());
  j.Signal(SIGCONT);
  ASSERT_TRUE(WaitFirstPrompt(p));
  EXPECT_TRUE(IsRaw(p.TermiosNow()));
  p.Type("\x03");
  ExpectEnded(p, 255);
}

struct StopCase {
  const char* name;
  int stop;     // SIGTSTP (the program puts the terminal back) or SIGSTOP (it cannot)
  bool via_bg;  // continued in the background first, then brought to the foreground
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultStop : public ::testing::TestWithParam<StopCase> {};

// Keys typed while the program is stopped (echoed by the terminal itself
// when it was put back) are taken once it continues in the foreground: raw
// mode is back, the screen is repainted whole, and each key shows once.
TEST_P(FaultStop, ContinuedInTheForegroundTakesTheTerminalBack) {
  const StopCase& c = GetParam();
  Job j(FrozenClock());
  PtyProcess& p = j.Pty();
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type("0\r0\r0.2");
  ASSERT_TRUE(p.WaitForCursor(24, 4));
  j.Signal(c.stop);
  ASSERT_TRUE(j.WaitState('T'));
  if (c.stop == SIGTSTP) {
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  } else {
    EXPECT_TRUE(IsRaw(p.TermiosNow()));
  }
  p.Type("5");
  p.Pause(20ms);
  if (c.via_bg) {
    ASSERT_TRUE(j.Background());
    j.Signal(SIGCONT);
    ASSERT_TRUE(j.WaitState('T'));  // it stops again, the terminal untouched
    ASSERT_TRUE(j.Foreground());
  }
  const size_t before_continue = p.Output().size();
  j.Signal(SIGCONT);
  // The repaint starts with a clear (ESC [ 2 J); the screen checked after
  // it is the program's own, not what the terminal echoed while it was
  // stopped.
  ASSERT_TRUE(p.WaitFor([&](const TermView&) {
    return p.Output().find("\x1b[2J", before_continue) != std::string::npos;
  })) << "no repaint";
  ScreenModel m(80, 25);
  m.WriteLine(kHeading);
  m.Put(kPromptX);
  m.TypeLine("0");
  m.Put(kPromptY);
  m.TypeLine("0");
  m.Put(kPromptR);
  m.Put("0.25");
  EXPECT_TRUE(Shows(p, m));
  EXPECT_TRUE(IsRaw(p.TermiosNow()));
  // The run goes on to its end.
  p.Type("\r1\r1000\r");
  EXPECT_TRUE(Shows(p, TheRun().menu));
  p.Type("3\r" + std::string(WholeRun::kPages, '\r'));
  ASSERT_TRUE(p.WaitExit(10s));
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), TheRun().end));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// Stopped while the pages typed ahead are being drawn, then continued: the
// listing goes on where it was, and the page it comes to rest at is right
// cell by cell.
TEST_P(FaultStop, StoppedWhilePagesAreDrawn) {
  const StopCase& c = GetParam();
  const WholeRun& run = TheRun();
  Job j(FrozenClock());
  PtyProcess& p = j.Pty();
  ASSERT_TRUE(WaitFirstPrompt(p));
  p.Type(WholeRun::UpToPause(20));
  ASSERT_TRUE(p.WaitFor([](const TermView& v) { return v.RowTrimmed(1) == kHeader; }));
  j.Signal(c.stop);
  ASSERT_TRUE(j.WaitState('T'));
  if (c.via_bg) {
    ASSERT_TRUE(j.Background());
    j.Signal(SIGCONT);
    ASSERT_TRUE(j.WaitState('T'));
    ASSERT_TRUE(j.Foreground());
  }
  p.Pause(20ms);  // everything it drew before the stop read
  // Told of the stop (SIGTSTP), it draws the frame under way first: the
  // terminal shows a screen the listing showed, whole.
  if (c.stop == SIGTSTP) {
    EXPECT_TRUE(
        ShowsAStepOfTheRun(p.View(), WholeRun::Dialogue().size(), WholeRun::UpToPause(20).size()));
  }
  const size_t before_continue = p.Output().size();
  j.Signal(SIGCONT);
  ASSERT_TRUE(p.WaitFor([&](const TermView&) {
    return p.Output().find("\x1b[2J", before_continue) != std::string::npos;
  })) << "no repaint";
  EXPECT_TRUE(Shows(p, run.pauses[19]));
  EXPECT_TRUE(IsRaw(p.TermiosNow()));
  p.Type(std::string(WholeRun::kPages - 19, '\r'));
  ASSERT_TRUE(p.WaitExit(10s));
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), run.end));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultStop,
                         ::testing::Values(StopCase{"TerminalStop", SIGTSTP, false},
                                           StopCase{"Stop", SIGSTOP, false},
                                           StopCase{"TerminalStopThenBgThenFg", SIGTSTP, true}),
                         [](const ::testing::TestParamInfo<StopCase>& c) {
                           return std::string(c.param.name);
                         });

// ---- faults of every kind mixed through one run -------------------------------

// Drawn from a seeded generator, after each answer, at each pause and right
// after the Enter that draws the next page: a burst of SIGWINCH, a stop and
// continue (SIGTSTP, or SIGSTOP), a resize there and back, or nothing. Every
// pause's screen is right cell by cell, and the run ends normally.
TEST(FaultMix, SeededFaultsThroughAWholeRun) {
  const WholeRun& run = TheRun();
  Job j(FrozenClock());
  PtyProcess& p = j.Pty();
  std::mt19937 rng(0x5EED0006);
  auto fault = [&] {
    switch (rng() % 5) {
      case 0:
        for (int k = 0; k < 5; ++k) j.Signal(SIGWINCH);
        break;
      case 1:
      case 2:
        j.Signal(rng() % 2 ? SIGTSTP : SIGSTOP);
        EXPECT_TRUE(j.WaitState('T'));
        j.Signal(SIGCONT);
        break;
      case 3:
        p.Resize(60, 20);
        p.Pause(2ms);
        p.Resize(80, 25);
        break;
      default:
        break;
    }
  };
  ASSERT_TRUE(WaitFirstPrompt(p));
  for (const std::string& answer : run.answers) {
    p.Type(answer + "\r");
    fault();
  }
  ASSERT_TRUE(Shows(p, run.menu));
  p.Type("3\r");
  fault();
  for (int page = 1; page <= WholeRun::kPages; ++page) {
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
    fault();
    ASSERT_TRUE(Shows(p, run.pauses[static_cast<size_t>(page - 1)])) << "page " << page;
    p.Type("\r");
    if (page < WholeRun::kPages) fault();  // the last Enter ends the run
  }
  ASSERT_TRUE(p.WaitExit(10s));
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_TRUE(ScreenIs(p.View(), run.end));
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

}  // namespace
}  // namespace tochki::test
