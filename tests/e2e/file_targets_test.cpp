// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What --csv and --svg write into: a file is replaced whole, keeping its
// mode and owner, through any symbolic link; a device, a FIFO or one of the
// process's own descriptors is written where it is; a file the user may not
// write, and a limit on open files, are refused at start. Each case runs as
// root (when the tests do) and as an unprivileged user. Device nodes are
// only the test's own, made in its scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "batch_process.h"
#include "pty_process.h"
#include "run_model.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

// The display choice 1.5 lists nothing: the files are the run's result.
const std::string kAnswers = "0\n0\n0.25\n1\n100\n1.5\n";
const std::vector<std::string> kSeed = {"--seed", "7"};

struct User {
  const char* name;
  uid_t uid;  // or kAsTheTestsRun
};

// Root and an unprivileged user when the tests run as root; else the user
// they run as.
std::vector<User> Users() {
  if (Root()) return {{"root", kAsTheTestsRun}, {"unprivileged", kNobody}};
  return {{"unprivileged", kAsTheTestsRun}};
}

bool Privileged(const User& u) {
  return Root() && u.uid == kAsTheTestsRun;
}

uid_t UidOf(const User& u) {
  return u.uid == kAsTheTestsRun ? geteuid() : u.uid;
}

// The user's group: RunBatch gives the unprivileged user the group of its
// number.
gid_t GidOf(const User& u) {
  return u.uid == kAsTheTestsRun ? getegid() : static_cast<gid_t>(u.uid);
}

std::vector<std::string> Args(std::vector<std::string> more) {
  std::vector<std::string> args = {"--batch"};
  args.insert(args.end(), kSeed.begin(), kSeed.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The CSV of this run, as written into a plain new file.
std::string ReferenceCsv() {
  TempFolder f;
  const BatchResult r = RunBatch({.args = Args({"--csv", f / "p.csv"}), .input = kAnswers});
  EXPECT_EQ(r.code, 0) << r.err;
  return ReadWholeFile(f / "p.csv");
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A file of the given mode and owner holding "old".
void OldFile(const std::string& path, mode_t mode, uid_t owner) {
  WriteWholeFile(path, "old");
  ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

void ExpectRefused(const BatchResult& r, const std::string& says) {
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out, "") << "nothing read, nothing listed";
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
}

struct FileCase {
  const char* name;
  bool needs_root_to_set_up;
  // Makes the case in the folder; the name to give --csv.
  std::function<std::string(const TempFolder&, const User&)> set_up;
  std::function<void(const TempFolder&, const User&, const BatchResult&, const std::string& csv)>
      check;
};

const FileCase kCases[] = {
    {"a device node is written, never replaced", true,
     [](const TempFolder& f, const User&) {
       EXPECT_EQ(mknod((f / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
       EXPECT_EQ(chmod((f / "null").c_str(), 0666), 0);
       return f / "null";
     },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string&) {
       EXPECT_EQ(r.code, 0) << r.err;
       const struct stat st = Stat(f / "null");
       EXPECT_TRUE(S_ISCHR(st.st_mode));
       EXPECT_EQ(st.st_rdev, makedev(1, 3));
       EXPECT_EQ(f.Entries(), std::vector<std::string>{"null"});
     }},
    {"a symbolic link: its file replaced in its own folder, the link kept", false,
     [](const TempFolder& f, const User& u) {
       EXPECT_EQ(mkdir((f / "sub").c_str(), 0755), 0);
       EXPECT_EQ(chown((f / "sub").c_str(), UidOf(u), UidOf(u)), 0);
       OldFile(f / "sub/target.csv", 0640, UidOf(u));
       EXPECT_EQ(symlink("sub/target.csv", (f / "link.csv").c_str()), 0);
       return f / "link.csv";
     },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string& csv) {
       EXPECT_EQ(r.code, 0) << r.err;
       EXPECT_TRUE(S_ISLNK(Stat(f / "link.csv").st_mode));
       char to[64] = {};
       EXPECT_EQ(readlink((f / "link.csv").c_str(), to, sizeof to - 1), 14);
       EXPECT_STREQ(to, "sub/target.csv");
       EXPECT_EQ(ReadWholeFile(f / "sub/target.csv"), csv);
       EXPECT_EQ(Stat(f / "sub/target.csv").st_mode & 07777, 0640u);
       EXPECT_EQ(f.Entries(), (std::vector<std::string>{"link.csv", "sub"}));
     }},
    {"a link to a name not yet taken makes that file", false,
     [](const TempFolder& f, const User&) {
       EXPECT_EQ(symlink("new.csv", (f / "link.csv").c_str()), 0);
       return f / "link.csv";
     },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string& csv) {
       EXPECT_EQ(r.code, 0) << r.err;
       EXPECT_TRUE(S_ISLNK(Stat(f / "link.csv").st_mode));
       EXPECT_EQ(ReadWholeFile(f / "new.csv"), csv);
       EXPECT_EQ(f.Entries(), (std::vector<std::string>{"link.csv", "new.csv"}));
     }},
    {"a private file stays private", false,
     [](const TempFolder& f, const User& u) {
       OldFile(f / "p.csv", 0600, UidOf(u));
       return f / "p.csv";
     },
     [](const TempFolder& f, const User& u, const BatchResult& r, const std::string& csv) {
       EXPECT_EQ(r.code, 0) << r.err;
       EXPECT_EQ(ReadWholeFile(f / "p.csv"), csv);
       const struct stat st = Stat(f / "p.csv");
       EXPECT_EQ(st.st_mode & 07777, 0600u);
       EXPECT_EQ(st.st_uid, UidOf(u));
       EXPECT_EQ(f.Entries(), std::vector<std::string>{"p.csv"});
     }},
    {"a write-protected file: refused at start, written by root as a redirection would", false,
     [](const TempFolder& f, const User& u) {
       OldFile(f / "p.csv", 0400, UidOf(u));
       return f / "p.csv";
     },
     [](const TempFolder& f, const User& u, const BatchResult& r, const std::string& csv) {
       if (Privileged(u)) {
         EXPECT_EQ(r.code, 0) << r.err;
         EXPECT_EQ(ReadWholeFile(f / "p.csv"), csv);
       } else {
         ExpectRefused(r, "'" + (f / "p.csv") + "': Permission denied");
         EXPECT_EQ(ReadWholeFile(f / "p.csv"), "old");
       }
       EXPECT_EQ(Stat(f / "p.csv").st_mode & 07777, 0400u);
       EXPECT_EQ(f.Entries(), std::vector<std::string>{"p.csv"});
     }},
    {"a file of another owner keeps its owner, or is refused", true,
     [](const TempFolder& f, const User&) {
       OldFile(f / "p.csv", 0644, kOtherOwner);
       return f / "p.csv";
     },
     [](const TempFolder& f, const User& u, const BatchResult& r, const std::string& csv) {
       if (Privileged(u)) {
         EXPECT_EQ(r.code, 0) << r.err;
         EXPECT_EQ(ReadWholeFile(f / "p.csv"), csv);
       } else {
         ExpectRefused(r, "Permission denied");
         EXPECT_EQ(ReadWholeFile(f / "p.csv"), "old");
       }
       const struct stat st = Stat(f / "p.csv");
       EXPECT_EQ(st.st_uid, kOtherOwner);
       EXPECT_EQ(st.st_gid, kOtherOwner);
       EXPECT_EQ(st.st_mode & 07777, 0644u);
     }},
    {"the longest name a folder takes", false,
     [](const TempFolder& f, const User&) { return f / std::string(255, 'n'); },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string& csv) {
       EXPECT_EQ(r.code, 0) << r.err;
       EXPECT_EQ(ReadWholeFile(f / std::string(255, 'n')), csv);
       EXPECT_EQ(f.Entries(), std::vector<std::string>{std::string(255, 'n')});
     }},
    // As /dev/stdout is, but in the scratch folder: a test never names the
    // machine's /dev. Standard output holds the listing, so the file the
    // link leads to would have two writers.
    {"a link to /proc/self/fd/1 names the listing's own file: refused at start", false,
     [](const TempFolder& f, const User&) {
       EXPECT_EQ(symlink("/proc/self/fd/1", (f / "stdout").c_str()), 0);
       return f / "stdout";
     },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string&) {
       EXPECT_EQ(r.code, 2) << r.err;
       EXPECT_EQ(r.out, "");
       EXPECT_EQ(r.err, "tochki: '--csv' and standard output name the same file '" +
                            (f / "stdout") + "'\nTry 'tochki --help' for more information.\n");
       EXPECT_TRUE(S_ISLNK(Stat(f / "stdout").st_mode));
       EXPECT_EQ(f.Entries(), std::vector<std::string>{"stdout"});
     }},
    // As /dev/stderr is: written through the descriptor, where it stands,
    // also by a user who could not open standard error's file by its name.
    {"a link to /proc/self/fd/2 is standard error's descriptor, written where it stands", false,
     [](const TempFolder& f, const User&) {
       EXPECT_EQ(symlink("/proc/self/fd/2", (f / "stderr").c_str()), 0);
       return f / "stderr";
     },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string& csv) {
       EXPECT_EQ(r.code, 0) << r.err;
       EXPECT_EQ(r.out, kHeader + "\n");
       EXPECT_TRUE(r.err == csv) << r.err.substr(0, 200);
       EXPECT_TRUE(S_ISLNK(Stat(f / "stderr").st_mode));
       EXPECT_EQ(f.Entries(), std::vector<std::string>{"stderr"});
     }},
    {"'-' in a batch run, whose standard output holds the listing", false,
     [](const TempFolder&, const User&) { return std::string("-"); },
     [](const TempFolder& f, const User&, const BatchResult& r, const std::string&) {
       EXPECT_EQ(r.code, 2);
       EXPECT_EQ(r.out, "");
       EXPECT_EQ(r.err,
                 "tochki: '-' for '--csv' names standard output, which holds the listing\n"
                 "Try 'tochki --help' for more information.\n");
       EXPECT_EQ(f.Entries(), std::vector<std::string>{});
     }},
};

// The cases of kCases whose set-up needs root or not, as each user.
void RunCases(bool needing_root) {
  const std::string csv = ReferenceCsv();
  ASSERT_FALSE(csv.empty());
  for (const User& u : Users()) {
    for (const FileCase& c : kCases) {
      if (c.needs_root_to_set_up != needing_root) continue;
      SCOPED_TRACE(std::string(u.name) + ": " + c.name);
      TempFolder f;
      ASSERT_EQ(chown(f.Path().c_str(), UidOf(u), GidOf(u)), 0);
      const std::string name = c.set_up(f, u);
      const BatchResult r =
          RunBatch({.args = Args({"--csv", name}), .input = kAnswers, .user = u.uid});
      ASSERT_TRUE(r.exited) << "signal " << r.signal;
      c.check(f, u, r, csv);
    }
  }
}

TEST(E2eFileTargets, EachKindOfNameAsRootAndAsAUser) {
  RunCases(false);
}

// A device node of the test's own and a file of another owner: only root
// can make them.
TEST(E2eFileTargets, ADeviceAndAnotherOwnersFileAsRootAndAsAUser) {
  if (!Root()) {
    GTEST_SKIP() << "making a device node and giving a file to another owner need root; "
                    "the tests run as uid "
                 << geteuid();
  }
  RunCases(true);
}

// A FIFO is opened as a redirection opens it and gets the text once; it
// stays a FIFO.
TEST(E2eFileTargets, AFifoGetsTheTextAndStays) {
  const std::string csv = ReferenceCsv();
  for (const User& u : Users()) {
    SCOPED_TRACE(u.name);
    TempFolder f;
    ASSERT_EQ(mkfifo((f / "fifo").c_str(), 0666), 0);
    ASSERT_EQ(chmod((f / "fifo").c_str(), 0666), 0);
    // The test's own end of the FIFO, opened both ways so no open waits for
    // it: the reader sees the end once the program and this end are closed.
    const int held = open((f / "fifo").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    std::string got;
    std::thread reader([&] {
      const int fd = open((f / "fifo").c_str(), O_RDONLY);
      char buf[4096];
      ssize_t n;
      while (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0)
        got.append(buf, static_cast<size_t>(n));
      if (fd >= 0) close(fd);
    });
    const BatchResult r =
        RunBatch({.args = Args({"--csv", f / "fifo"}), .input = kAnswers, .user = u.uid});
    close(held);
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(got, csv);
    EXPECT_TRUE(S_ISFIFO(Stat(f / "fifo").st_mode));
    EXPECT_EQ(f.Entries(), std::vector<std::string>{"fifo"});
  }
}

// "-" in an interactive run is standard output where that is a file or a
// pipe; on the terminal it is refused like a bad argument, before the
// terminal is touched.
TEST(E2eFileTargets, DashIsAFreeStandardOutput) {
  const std::string csv = ReferenceCsv();
  {
    PtyProcess p({.args = {"--seed", "7", "--csv", "-"}});
    ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
    p.Type("0\r0\r0.25\r1\r100\r");
    ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
    p.Type("1.5\r");
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 0) << p.StderrBytes();
    EXPECT_EQ(p.StdoutBytes(), csv);
  }
  {
    PtyProcess p({.args = {"--csv", "-"}, .stdout_to_file = false});
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 2);
    EXPECT_EQ(p.StderrBytes(),
              "tochki: '-' for '--csv' names standard output, which is the terminal\n"
              "Try 'tochki --help' for more information.\n");
    EXPECT_EQ(p.Output(), "") << "the terminal was written to";
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  }
}

// "-" through a pipe whose reader prints on the same terminal
// (`tochki --csv - | cat`): the file is written when the run ends, after
// the terminal is put back, so the reader prints it below the last screen,
// which stays whole; never over the menu while it waits. A run stopped
// after the classification (Ctrl-C at the menu) still writes it, at its
// end.
TEST(E2eFileTargets, DashThroughAPipeComesAfterTheLastScreen) {
  const std::string answers = "0\n0\n0.25\n1\n5\n3\n";
  TempFolder f;
  const BatchResult batch =
      RunBatch({.args = {"--batch", "--seed", "1", "--csv", f / "p.csv"}, .input = answers});
  ASSERT_EQ(batch.code, 0) << batch.err;
  const std::string csv = ReadWholeFile(f / "p.csv");
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 6U);
  // The run's last screen and where its cursor ends, with its file written
  // to a file; then the same run through the pipe.
  std::vector<std::string> last_screen;
  int end_row = 0;
  // Standard output by "-" and by another of its names.
  const std::pair<bool, const char*> runs[] = {{false, "-"}, {true, "-"}, {true, "/dev/stdout"}};
  for (const auto& [piped, name] : runs) {
    SCOPED_TRACE(std::string(piped ? "through cat: " : "into a file: ") + name);
    RunOptions o{.args = {"--seed", "1", "--csv", name}};
    if (piped) {
      o.stdout_to_file = false;
      o.wrapper = {"/bin/sh", "-c", "\"$0\" \"$@\" | cat"};
    }
    PtyProcess p(o);
    ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
    p.Type("0\r0\r0.25\r1\r5\r");
    ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
    // The run waits at the menu with its file made: nothing of it shows.
    p.Pause(200ms);
    EXPECT_EQ(p.View().Dump().find("n,x,y,verdict"), std::string::npos) << p.View().Dump();
    p.Type("3\r");
    ASSERT_TRUE(p.WaitForRow(9, "Нажмите Enter")) << p.View().Dump();
    p.Type("\r");
    ASSERT_TRUE(p.WaitExit()) << p.View().Dump();
    EXPECT_EQ(p.Status().code, 0) << p.StderrBytes();
    const TermView& v = p.View();
    if (!piped) {
      EXPECT_EQ(p.StdoutBytes(), csv);
      for (int r = 1; r < v.Cursor().row; ++r) last_screen.push_back(v.RowTrimmed(r));
      end_row = v.Cursor().row;
      EXPECT_EQ(last_screen.front(), kHeader);
      continue;
    }
    // The last screen whole, and the file's lines from the row its cursor
    // ended on, where a shell's prompt would come.
    for (size_t r = 0; r < last_screen.size(); ++r) {
      EXPECT_EQ(v.RowTrimmed(static_cast<int>(r) + 1), last_screen[r]) << v.Dump();
    }
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(v.RowTrimmed(end_row + static_cast<int>(k)), lines[k]) << v.Dump();
    }
  }
  // Stopped by Ctrl-C at the menu: the file comes at the run's end all the
  // same, the terminal put back first.
  PtyProcess p({.args = {"--seed", "1", "--csv", "-"}});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
  p.Type("0\r0\r0.25\r1\r5\r");
  ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
  p.Type("\x03");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 255);
  EXPECT_EQ(p.StdoutBytes(), csv);
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// The descriptors a run's file needs are held from the start: a limit on
// open files that leaves none for it refuses the run at start, before the
// dialogue, the terminal as it was.
TEST(E2eFileTargets, ALimitOnOpenFilesRefusesAtStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address checker needs descriptors of its own";
#endif
  TempFolder f;
  // Standard input, output and error, the terminal and the self-pipe.
  PtyProcess p({.args = {"--csv", f / "p.csv"},
                .wrapper = {"/bin/sh", "-c", "ulimit -n 6; exec \"$0\" \"$@\""}});
  ASSERT_TRUE(p.WaitExit(5s)) << "the run started: " << p.View().Dump();
  EXPECT_EQ(p.Status().code, 1);
  EXPECT_NE(p.StderrBytes().find("Too many open files"), std::string::npos) << p.StderrBytes();
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(f.Entries(), std::vector<std::string>{});
}

// A run killed outright (SIGKILL, which nothing holds back) leaves the old
// files as they were before the files are written, and both new ones after:
// never a temporary file.
TEST(E2eFileTargets, AKilledRunLeavesNothingBehind) {
  for (const bool after_the_files : {false, true}) {
    SCOPED_TRACE(after_the_files ? "at the menu" : "at a prompt");
    TempFolder f;
    WriteWholeFile(f / "p.csv", "old points");
    WriteWholeFile(f / "p.svg", "old picture");
    PtyProcess p({.args = {"--seed", "7", "--csv", f / "p.csv", "--svg", f / "p.svg"}});
    ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
    if (after_the_files) {
      p.Type("0\r0\r0.25\r1\r100\r");
      ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
    } else {
      p.Type("0\r0\r");
      ASSERT_TRUE(p.WaitForRow(4, kPromptR.substr(0, 10))) << p.View().Dump();
    }
    p.Signal(SIGKILL);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().signal, SIGKILL);
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"p.csv", "p.svg"}));
    if (after_the_files) {
      EXPECT_TRUE(ReadWholeFile(f / "p.csv").starts_with("n,x,y,verdict\n"));
      EXPECT_TRUE(ReadWholeFile(f / "p.svg").ends_with("</svg>\n"));
    } else {
      EXPECT_EQ(ReadWholeFile(f / "p.csv"), "old points");
      EXPECT_EQ(ReadWholeFile(f / "p.svg"), "old picture");
    }
  }
}

// A name is shown as typed: a '%2' in it stays, and its control characters
// are escaped, as the command line's refusals escape them.
TEST(E2eFileTargets, MessagesShowTheNameAsTyped) {
  TempFolder f;
  const std::string name = f / "missing/a%2b\033]0;title\007c\nd.csv";
  const BatchResult r = RunBatch({.args = Args({"--csv", name}), .input = kAnswers});
  EXPECT_EQ(r.code, 1);
  const std::string shown = f / "missing/a%2b\\033]0;title\\007c\\012d.csv";
  EXPECT_EQ(r.err, "tochki: cannot write '" + shown + "': folder '" + (f / "missing") +
                       "': No such file or directory\n");
}

// A late fault whose line is longer than the room kept for such lines (a
// name of 4,075 characters) is shortened in its middle, never dropped: the
// run still ends with 1, the line keeps the name's start and the reason.
TEST(E2eFileTargets, ALongLateFaultIsShortenedNotLost) {
  TempFolder f;
  std::string path = f.Path();
  while (path.size() + 201 < 4060) {
    path += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path.size();
  }
  path += "/" + std::string(4075 - path.size() - 1, 'p');
  ASSERT_EQ(path.size(), 4075u);
  const BatchResult r = RunBatch({.args = Args({"--csv", path}),
                                  .input = "0\n0\n0.25\n1\n1000\n1.5\n",
                                  .file_size_limit = 4096});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kHeader + "\n");
  ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(r.err.starts_with("tochki: cannot write '" + path.substr(0, 400))) << r.err;
  EXPECT_NE(r.err.find("..."), std::string::npos);
  EXPECT_TRUE(r.err.ends_with("p': File too large\n")) << r.err.substr(r.err.size() - 100);
  EXPECT_LE(r.err.size(), 1024u);
}

}  // namespace
}  // namespace tochki::test
