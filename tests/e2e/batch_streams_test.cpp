// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --batch on the standard streams a pipeline may give it: non-blocking ones
// are waited on, and a line of any length is read within a small, fixed
// amount of memory, with the same result as its first characters alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "batch_process.h"
#include "run_model.h"
#include "support/eventually.h"
#include "support/waits_to_read.h"

namespace tochki::test {
namespace {

using namespace std::chrono_literals;

const std::string kAnswers = "0\n0\n0.25\n1\n1000\n3\n";

struct PipeOptions {
  std::vector<std::string> args{};
  // Writes standard input's bytes into `fd` (then closed); `pid` is the
  // program's.
  std::function<void(int fd, pid_t pid)> feed;
  // Standard error a pipe whose reader has gone, in place of a file.
  bool stderr_reader_gone = false;
  bool nonblocking_in = false;
  bool nonblocking_out = false;
  // Standard output is read only after this pause, so a small pipe fills.
  std::chrono::milliseconds read_after{0};
  rlim_t address_space_limit = RLIM_INFINITY;
};

// The program with standard input and output on pipes (standard output's
// holding 4 KiB), standard error in a file, no controlling terminal.
BatchResult RunOnPipes(const PipeOptions& o) {
  TempFolder io;
  const std::string err = io / "stderr";
  WriteWholeFile(err, "");
  int in[2], out[2];
  int gone[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(gone) != 0) throw std::runtime_error("pipe");
  close(gone[0]);
  (void)fcntl(out[1], F_SETPIPE_SZ, 4096);
  std::vector<std::string> args = {TOCHKI_BINARY};
  args.insert(args.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    setsid();
    const int fd_err = o.stderr_reader_gone ? gone[1] : open(err.c_str(), O_WRONLY);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(fd_err, 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    if (o.nonblocking_in) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    if (o.nonblocking_out) fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK);
    if (o.address_space_limit != RLIM_INFINITY) {
      const rlimit lim{o.address_space_limit, o.address_space_limit};
      setrlimit(RLIMIT_AS, &lim);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(gone[1]);
  // A reader that has gone is a short input, not the test's death.
  signal(SIGPIPE, SIG_IGN);
  std::thread feeder([&] {
    o.feed(in[1], pid);
    close(in[1]);
  });
  std::this_thread::sleep_for(o.read_after);
  BatchResult r;
  char buf[65536];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(out[0]);
  feeder.join();
  int status = 0;
  waitpid(pid, &status, 0);
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  r.err = ReadWholeFile(err);
  return r;
}

void WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The listing of these answers, from a run on plain files.
std::string ListingOf(const std::string& answers) {
  const BatchResult r = RunBatch({.args = {"--batch", "--seed", "7"}, .input = answers});
  EXPECT_EQ(r.code, 0) << r.err;
  return r.out;
}

// Standard output non-blocking and a reader slower than the program (the
// listing is some 30 KB, the pipe holds 4 KiB); standard input non-blocking
// with its answers coming after the program has started to read.
TEST(E2eBatchStreams, NonBlockingStreamsAreWaitedOn) {
  const std::string want = ListingOf(kAnswers);
  ASSERT_GT(want.size(), 16000u);
  {
    const BatchResult r = RunOnPipes({.args = {"--batch", "--seed", "7"},
                                      .feed = [](int fd, pid_t) { WriteAllTo(fd, kAnswers); },
                                      .nonblocking_out = true,
                                      .read_after = 300ms});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out == want) << r.out.size() << " bytes of " << want.size();
    EXPECT_EQ(r.err, "");
  }
  {
    // The first answers once the program has found standard input empty
    // and waits on it, the rest once it has taken those and waits again.
    bool waited_first = false, waited_again = false;
    const BatchResult r =
        RunOnPipes({.args = {"--batch", "--seed", "7"},
                    .feed =
                        [&](int fd, pid_t pid) {
                          waited_first = WaitsToRead(pid);
                          WriteAllTo(fd, kAnswers.substr(0, 3));
                          waited_again =
                              Eventually([&] { return Unread(fd) == 0; }) && WaitsToRead(pid);
                          WriteAllTo(fd, kAnswers.substr(3));
                        },
                    .nonblocking_in = true});
    EXPECT_TRUE(waited_first);
    EXPECT_TRUE(waited_again);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out == want) << r.out.size() << " bytes of " << want.size();
    EXPECT_EQ(r.err, "");
  }
}

// The exit-code table holds in a batch run too: SIGINT 255, SIGTERM 143,
// SIGHUP 129, SIGFPE the run-time stop 200 (its report on standard error),
// however the run waits; and standard error whose reader has gone (SIGPIPE
// ignored) leaves the code of the stop that had to be told.
TEST(E2eBatchStreams, SignalsAndAGoneReaderKeepTheExitCodes) {
  for (const auto& [sig, code] : {std::pair{SIGINT, 255}, std::pair{SIGTERM, 143},
                                  std::pair{SIGHUP, 129}, std::pair{SIGFPE, 200}}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    bool waited = false;
    const BatchResult r =
        RunOnPipes({.args = {"--batch"}, .feed = [&, sig = sig](int fd, pid_t pid) {
                      WriteAllTo(fd, "0\n0\n");
                      waited = WaitsToRead(pid);
                      kill(pid, sig);
                    }});
    EXPECT_TRUE(waited);
    EXPECT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.code, code);
    if (sig == SIGFPE) {
      EXPECT_TRUE(r.err.starts_with("Runtime error 200 at ")) << r.err;
    }
  }
  const BatchResult r = RunOnPipes({.args = {"--batch"},
                                    .feed = [](int fd, pid_t) { WriteAllTo(fd, "x\n"); },
                                    .stderr_reader_gone = true});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, 106);
}

// A 200 MB answer (zeros: the line editor keeps its first 126, a 0) read
// with the address space limited to far less: the run gives the listing of
// the answer "0".
TEST(E2eBatchStreams, AHugeLineTakesNoMoreMemoryThanTheEditorKeeps) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address checker's shadow memory needs more than the limit";
#else
  const std::string want = ListingOf(kAnswers);
  constexpr size_t kLine = 200u << 20;
  const BatchResult r = RunOnPipes({.args = {"--batch", "--seed", "7"},
                                    .feed =
                                        [](int fd, pid_t) {
                                          const std::string zeros(1 << 20, '0');
                                          for (size_t k = 0; k < kLine; k += zeros.size()) {
                                            WriteAllTo(fd, zeros);
                                          }
                                          WriteAllTo(fd, "\n" + kAnswers.substr(2));
                                        },
                                    .address_space_limit = 64u << 20});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out == want) << r.out.size() << " bytes of " << want.size();
#endif
}

}  // namespace
}  // namespace tochki::test
