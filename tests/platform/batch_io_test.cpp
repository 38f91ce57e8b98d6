// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The batch run's console on a pipe: lines fed in pieces cut anywhere (in a
// UTF-8 character, in an escape sequence, between CR and LF), each piece a
// read of its own, on a blocking and a non-blocking pipe, with and without
// signals breaking into the waits; the end of the input and a read that
// fails; standard output waited on when it is full and non-blocking, and a
// write that cannot be made told.
#include "platform/batch_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_end.h"
#include "platform/write_all.h"
#include "support/child_process.h"
#include "support/eventually.h"
#include "support/waits_to_read.h"

namespace tochki::test {
namespace {

struct Feed {
  bool nonblocking = false;
  bool interrupted = false;  // an alarm every millisecond, no SA_RESTART
  std::string Name() const {
    return std::string(nonblocking ? "non-blocking" : "blocking") +
           (interrupted ? ", interrupted" : "");
  }
};

std::atomic<int> alarms{0};

void OnAlarm(int) {
  alarms.fetch_add(1);
}

void Alarms(bool on) {
  const timeval every{0, on ? 1000 : 0};
  const itimerval timer{every, every};
  setitimer(ITIMER_REAL, &timer, nullptr);
}

// The keys a BatchIo gives, each as "<code>@<line> ", when its standard
// input is a pipe fed `pieces`: each written once the reader waits for it
// (after an alarm or two broke into that wait, when interrupted), the
// next only once it has all been read, then the pipe closed. After the
// keys, what the end of the input writes on standard error, and its exit
// code as ":<code>".
std::string KeysOf(const std::vector<std::string>& pieces, Feed feed) {
  const ChildResult r = RunInChild([&] {
    InstallProcessEnd();
    dup2(STDOUT_FILENO, STDERR_FILENO);
    int in[2];
    if (pipe(in) != 0) _exit(90);
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    if (feed.nonblocking) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    std::thread writer([&, fd = in[1]] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);  // the alarms are for the reader
      const pid_t reader = getpid();
      for (const std::string& piece : pieces) {
        if (!WaitsToRead(reader)) _exit(91);
        const int seen = alarms.load();
        if (feed.interrupted && !Eventually([&] { return alarms.load() >= seen + 2; })) _exit(92);
        if (!WriteAll(fd, piece)) _exit(93);
        if (!Eventually([&] { return Unread(fd) == 0; })) _exit(94);
      }
      if (!WaitsToRead(reader)) _exit(95);
      close(fd);
    });
    writer.detach();
    if (feed.interrupted) {
      struct sigaction sa {};
      sa.sa_handler = OnAlarm;  // no SA_RESTART: a wait it breaks into fails with EINTR
      sigaction(SIGALRM, &sa, nullptr);
      Alarms(true);
    }
    BatchIo io([](int read_error) {
      Alarms(false);
      return "end " + std::to_string(read_error);
    });
    for (;;) {
      const uint8_t key = io.WaitKey();
      (void)WriteAll(STDOUT_FILENO,
                     std::to_string(key) + "@" + std::to_string(io.LineNumber()) + " ");
    }
  });
  return r.out + ":" + std::to_string(r.exit_code);
}

TEST(BatchIo, LinesFedInPiecesGiveTheKeysTheyWouldTyped) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string keys;
  };
  const std::string long_line(5000, 'x');  // longer than a read takes at once
  std::string long_keys;
  for (size_t k = 0; k < long_line.size(); ++k) long_keys += "120@1 ";
  const Case cases[] = {
      {"two lines", {"0\n", "1.5\n"}, "48@1 13@1 49@2 46@2 53@2 13@2 "},
      {"CR LF cut between the two, a last line with no LF", {"7\r", "\n8"}, "55@1 13@1 56@2 13@2 "},
      {"a lone CR inside a line is Enter", {"a\rb\n"}, "97@1 13@1 98@1 13@1 "},
      {"a CR at the end of the input is dropped", {"a\r"}, "97@1 13@1 "},
      {"UTF-8 cut in its middle", {"\xd0", "\x96\n"}, "134@1 13@1 "},
      {"an escape sequence cut, a lone Esc at a line's end",
       {"\x1b[", "A1\n\x1b\n"},
       "0@1 49@1 13@1 27@2 13@2 "},
      {"Ctrl-C is only a byte", {"\x03\n"}, "3@1 13@1 "},
      {"empty lines", {"\n", "\n"}, "13@1 13@2 "},
      {"nothing at all", {}, ""},
      {"a line longer than the read buffer", {long_line + "\n"}, long_keys + "13@1 "},
  };
  for (const Feed feed :
       {Feed{false, false}, Feed{true, false}, Feed{false, true}, Feed{true, true}}) {
    for (const Case& c : cases) {
      EXPECT_EQ(KeysOf(c.pieces, feed), c.keys + "tochki: end 0\n:1")
          << c.what << ", " << feed.Name();
    }
  }
}

// A read that fails ends the input as its end does, with the read's errno.
TEST(BatchIo, AFailedReadEndsTheInputWithItsError) {
  for (const auto& [what, open_input, error] :
       {std::tuple{"a folder", +[] { return open("/", O_RDONLY | O_DIRECTORY); }, EISDIR},
        std::tuple{"closed", +[] { return -1; }, EBADF}}) {
    const ChildResult r = RunInChild([&, open_input = open_input] {
      InstallProcessEnd();
      dup2(STDOUT_FILENO, STDERR_FILENO);
      const int fd = open_input();
      if (fd >= 0) {
        dup2(fd, STDIN_FILENO);
      } else {
        close(STDIN_FILENO);
      }
      BatchIo io([](int read_error) { return "end " + std::to_string(read_error); });
      (void)io.WaitKey();
    });
    EXPECT_EQ(r.out, "tochki: end " + std::to_string(error) + "\n") << what;
    EXPECT_EQ(r.exit_code, 1) << what;
  }
}

// A full non-blocking standard output is waited on until it takes the
// whole text; standard error whose reader has gone is told (SIGPIPE
// ignored, as the program does).
TEST(BatchIo, StandardStreamsAreWrittenWholeOrTold) {
  std::string text;
  for (int k = 0; text.size() < 200000; ++k) text += std::to_string(k) + "\n";
  const ChildResult full = RunInChild([&] {
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 4096);
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    if (!WriteStandardOutput(text)) _exit(3);
  });
  EXPECT_EQ(full.exit_code, 0);
  EXPECT_TRUE(full.out == text) << full.out.size() << " bytes of " << text.size();

  const ChildResult gone = RunInChild([] {
    signal(SIGPIPE, SIG_IGN);
    int err[2];
    if (pipe(err) != 0) _exit(90);
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    const bool written = WriteStandardError("lost");
    const int error = errno;
    (void)WriteStandardOutput(std::string(written ? "written" : "refused") + " " +
                              std::to_string(error));
  });
  EXPECT_EQ(gone.out, "refused " + std::to_string(EPIPE));
}

}  // namespace
}  // namespace tochki::test
