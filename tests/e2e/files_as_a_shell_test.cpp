// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --csv against a shell's '>' on the same kind of target: for each case two
// scratch folders are set up alike, a shell writes into one and the program
// into the other, each as root and as an unprivileged user, and the files
// they leave are compared: refused by both or by neither; the same owner,
// group, mode, ACL, extended attributes and inode flags; the same inode
// where the file must be written in place (a rename would lose something);
// no other entry left. Then two writers of one file, a file written in
// place that cannot grow, and a full disk. Nothing outside the scratch
// folders is touched but fs.protected_symlinks and fs.protected_regular,
// which two tests set for themselves and put back; a bind mount and a small
// file system are made only in a private mount namespace.
#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <utility>

#include "batch_process.h"
#include "run_model.h"

namespace tochki::test {
namespace {

// The display choice 1.5 lists nothing: the file is the run's result.
// $P: a library preloaded into the program alone, or nothing.
constexpr const char* kRun =
    "printf '0\\n0\\n0.25\\n1\\n100\\n1.5\\n' | LD_PRELOAD=\"$P\" \"$B\" --batch --seed 7 "
    "--csv \"$T\"";
constexpr const char* kShell = "printf 'new\\n' > \"$T\"";

uid_t Uid(uid_t user) {
  return user == kAsTheTestsRun ? geteuid() : user;
}

// Root and an unprivileged user when the tests run as root; else the user
// they run as.
std::vector<uid_t> Users() {
  if (Root()) return {kAsTheTestsRun, kNobody};
  return {kAsTheTestsRun};
}

std::string UserName(uid_t user) {
  return user == kAsTheTestsRun ? (Root() ? "root" : "the tests' user") : "unprivileged";
}

struct ShellResult {
  int code = -1;
  std::string out, err;
};

// What the runs share: the program (a copy another user can reach) and,
// for a case that needs one, the mount namespace its runs are made in.
struct Runner {
  std::string binary;
  pid_t name_space = 0;   // a process whose mount namespace the runs join; 0: the tests'
  std::string preload{};  // a library preloaded into the runs, or ""
};

// Runs `script` under /bin/sh as `user` in the folder `cwd`, with $B the
// program, $P the library to preload into it and $T the target's name; standard input empty,
// standard output and standard error kept.
ShellResult RunShell(const Runner& runner, const std::string& script, uid_t user,
                     const std::string& cwd, const std::string& target) {
  TempFolder io;
  WriteWholeFile(io / "in", "");
  WriteWholeFile(io / "out", "");
  WriteWholeFile(io / "err", "");
  const std::string in = io / "in", out = io / "out", err = io / "err";
  std::string b = "B=" + runner.binary, t = "T=" + target;
  std::string path = "PATH=/usr/bin:/bin", lang = "LANG=C.UTF-8";
  std::vector<char*> env = {b.data(), t.data(), path.data(), lang.data()};
  std::vector<std::string> kept = SanitizerSettings();
  kept.push_back("P=" + runner.preload);
  for (std::string& k : kept) env.push_back(k.data());
  env.push_back(nullptr);
  const std::string ns = "/proc/" + std::to_string(runner.name_space) + "/ns/mnt";
  const pid_t pid = fork();
  if (pid == 0) {
    TakeStandardStreams(in.c_str(), out.c_str(), err.c_str());
    if (runner.name_space != 0) {
      const int fd = open(ns.c_str(), O_RDONLY);
      if (fd < 0 || setns(fd, CLONE_NEWNS) != 0) _exit(126);
      close(fd);
    }
    if (user != kAsTheTestsRun &&
        (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) {
      _exit(126);
    }
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execle("/bin/sh", "sh", "-c", script.c_str(), nullptr, env.data());
    _exit(127);
  }
  ShellResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadWholeFile(out);
  r.err = ReadWholeFile(err);
  return r;
}

// A file as a comparison sees it (its links followed).
struct Look {
  bool exists = false;
  ino_t ino = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  std::map<std::string, std::string> attributes;  // every extended attribute, the ACL's too
  unsigned flags = 0;                             // the inode flags a user sets (chattr's)
  std::string text;
};

unsigned InodeFlags(const std::string& path) {
  int flags = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  close(fd);
  return static_cast<unsigned>(flags) & FS_FL_USER_MODIFIABLE;
}

Look LookAt(const std::string& path) {
  Look l;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return l;
  l = {true, st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink, {}, 0, {}};
  l.flags = InodeFlags(path);
  char names[4096];
  const ssize_t n = listxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[4096];
    const ssize_t v = getxattr(path.c_str(), names + at, value, sizeof value);
    l.attributes[names + at] = std::string(value, v > 0 ? static_cast<size_t>(v) : 0);
  }
  l.text = ReadWholeFile(path);
  return l;
}

// Every entry under `folder`, by its path there, sorted.
std::vector<std::string> EntriesUnder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> all;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    all.push_back(e.path().string().substr(folder.size()));
  }
  std::sort(all.begin(), all.end());
  return all;
}

// The kernel's fs.protected_* settings kept as they are for as long as the
// object lives: a shared lock on each, which the tests that set one
// (ProtectedSetting) wait for, so a case never sees one change between the
// shell's run and the program's.
class SettingsKept {
 public:
  SettingsKept() {
    for (const char* name : {"protected_symlinks", "protected_regular"}) {
      const int fd = open((std::string("/proc/sys/fs/") + name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0 && flock(fd, LOCK_SH) == 0) held_.push_back(fd);
    }
  }
  ~SettingsKept() {
    for (const int fd : held_) close(fd);
  }
  SettingsKept(const SettingsKept&) = delete;
  SettingsKept& operator=(const SettingsKept&) = delete;

 private:
  std::vector<int> held_;
};

struct FileCase {
  const char* name;
  bool needs_root;  // the set-up gives files to other owners
  // Makes the case in `f` for `user`; gives the name to write, as the
  // shell and the program are given it (in `f`, their working folder).
  std::function<std::string(const TempFolder& f, uid_t user)> set_up;
  // The file must keep its inode, written in place as the shell writes it.
  std::function<bool(uid_t user)> in_place;
};

void Own(const std::string& path, uid_t owner) {
  ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

// A file holding "old", of that mode and owner.
void OldFile(const std::string& path, mode_t mode, uid_t owner) {
  WriteWholeFile(path, "old\n");
  Own(path, owner);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// A folder of `owner` that anyone may write in, sticky (mode 01777), as
// /tmp is: only an entry's owner, the folder's and root may rename or
// remove the entry.
void StickyFolder(const std::string& path, uid_t owner) {
  EXPECT_EQ(mkdir(path.c_str(), 0777), 0);
  EXPECT_EQ(chmod(path.c_str(), 01777), 0);
  Own(path, owner);
}

void SetAcl(const std::string& path, const char* text) {
  acl_t acl = acl_from_text(text);
  ASSERT_NE(acl, nullptr);
  EXPECT_EQ(acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0) << path;
  acl_free(acl);
}

// A folder path of about `length` bytes (a byte less at most) in `f`, made
// of folders of `user`.
std::string DeepFolder(const TempFolder& f, size_t length, uid_t user) {
  std::string path = f.Path();
  while (path.size() + 1 < length) {
    const size_t room = length - path.size() - 1;
    path += "/" + std::string(room > 255 ? 200 : room, 'd');
    EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path.size();
    Own(path, Uid(user));
  }
  return path;
}

const FileCase kCases[] = {
    {"a file with an ACL and an extended attribute keeps both", false,
     [](const TempFolder& f, uid_t user) {
       OldFile(f / "acl.csv", 0640, Uid(user));
       SetAcl(f / "acl.csv", "u::rw-,u:4242:rw-,g::r--,m::rw-,o::---");
       EXPECT_EQ(setxattr((f / "acl.csv").c_str(), "user.origin", "lab", 3, 0), 0);
       return std::string("acl.csv");
     },
     [](uid_t) { return false; }},
    {"another owner's file, writable by all, in the user's folder", true,
     [](const TempFolder& f, uid_t user) {
       OldFile(f / "theirs.csv", 0666, user == kAsTheTestsRun ? kOtherOwner : 0);
       return std::string("theirs.csv");
     },
     [](uid_t user) { return user != kAsTheTestsRun; }},
    // Where the file system has no such flags, the case is a plain file.
    {"a file with an inode flag (chattr +d, no dump)", false,
     [](const TempFolder& f, uid_t user) {
       OldFile(f / "nodump.csv", 0644, Uid(user));
       const int fd = open((f / "nodump.csv").c_str(), O_RDONLY);
       int flags = 0;
       if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
         flags |= FS_NODUMP_FL;
         (void)ioctl(fd, FS_IOC_SETFLAGS, &flags);
       }
       close(fd);
       return std::string("nodump.csv");
     },
     [](uid_t) { return false; }},
    {"a file with a second hard link", false,
     [](const TempFolder& f, uid_t user) {
       OldFile(f / "real", 0644, Uid(user));
       EXPECT_EQ(link((f / "real").c_str(), (f / "hard").c_str()), 0);
       return std::string("hard");
     },
     [](uid_t) { return true; }},
    {"another owner's file, writable by all, in a sticky folder", true,
     [](const TempFolder& f, uid_t) {
       StickyFolder(f / "sticky", 0);
       OldFile(f / "sticky/theirs.csv", 0666, kOtherOwner);
       return std::string("sticky/theirs.csv");
     },
     [](uid_t user) { return user != kAsTheTestsRun; }},
    {"a path of 4,095 bytes to a file there", false,
     [](const TempFolder& f, uid_t user) {
       const std::string folder = DeepFolder(f, 4095 - 11, user);
       const std::string path = folder + "/" + std::string(4095 - folder.size() - 1, 'p');
       EXPECT_EQ(path.size(), 4095u);
       OldFile(path, 0644, Uid(user));
       return path;
     },
     [](uid_t) { return false; }},
    {"a path of 4,095 bytes to a new name", false,
     [](const TempFolder& f, uid_t user) {
       const std::string folder = DeepFolder(f, 4095 - 11, user);
       return folder + "/" + std::string(4095 - folder.size() - 1, 'n');
     },
     [](uid_t) { return false; }},
    {"a file of a 255-byte name", false,
     [](const TempFolder& f, uid_t user) {
       OldFile(f / std::string(255, 'n'), 0600, Uid(user));
       return std::string(255, 'n');
     },
     [](uid_t) { return false; }},
};

// Writes the case's target by the shell and by the program, as `user`, and
// compares what they leave.
void CompareWithShell(
    const FileCase& c, uid_t user, const std::string& csv,
    const std::function<Runner(const TempFolder&, const TempFolder&)>& runner_for) {
  TempFolder shell_folder, program_folder;
  for (const TempFolder* f : {&shell_folder, &program_folder}) Own(f->Path(), Uid(user));
  const std::string shell_name = c.set_up(shell_folder, user);
  const std::string program_name = c.set_up(program_folder, user);
  const Runner runner = runner_for(shell_folder, program_folder);
  // The files are looked at through the runs' mount namespace.
  const std::string root =
      runner.name_space != 0 ? "/proc/" + std::to_string(runner.name_space) + "/root" : "";
  auto target = [&root](const TempFolder& f, const std::string& name) {
    return root + (name.starts_with('/') ? name : f / name);
  };
  const Look shell_before = LookAt(target(shell_folder, shell_name));
  const Look program_before = LookAt(target(program_folder, program_name));
  const ShellResult shell = RunShell(runner, kShell, user, shell_folder.Path(), shell_name);
  const ShellResult program = RunShell(runner, kRun, user, program_folder.Path(), program_name);
  const Look shell_after = LookAt(target(shell_folder, shell_name));
  const Look program_after = LookAt(target(program_folder, program_name));
  if (shell.code != 0) {
    EXPECT_EQ(program.code, 1) << "the shell was refused: " << shell.err << program.err;
    EXPECT_EQ(program.out, "") << "refused at start, before the dialogue";
    EXPECT_EQ(std::count(program.err.begin(), program.err.end(), '\n'), 1) << program.err;
    EXPECT_EQ(program_after.text, program_before.text);
    EXPECT_EQ(program_after.ino, program_before.ino);
  } else {
    EXPECT_EQ(program.code, 0) << program.err;
    EXPECT_EQ(program.err, "");
    EXPECT_TRUE(program_after.text == csv) << program_after.text.substr(0, 100);
    EXPECT_EQ(shell_after.text, "new\n");
    EXPECT_EQ(program_after.uid, shell_after.uid);
    EXPECT_EQ(program_after.gid, shell_after.gid);
    EXPECT_EQ(program_after.mode, shell_after.mode);
    EXPECT_EQ(program_after.links, shell_after.links);
    EXPECT_EQ(program_after.attributes, shell_after.attributes);
    EXPECT_EQ(program_after.flags, shell_after.flags);
    if (c.in_place(user)) {
      EXPECT_EQ(shell_after.ino, shell_before.ino);
      EXPECT_EQ(program_after.ino, program_before.ino) << "written in place, as the shell writes";
    }
  }
  EXPECT_EQ(EntriesUnder(root + program_folder.Path()), EntriesUnder(root + shell_folder.Path()))
      << "no other entry made or left";
}

// The same with one runner for every case.
void CompareWithShell(const FileCase& c, uid_t user, const std::string& csv, const Runner& runner) {
  CompareWithShell(c, user, csv,
                   [&runner](const TempFolder&, const TempFolder&) { return runner; });
}

// The CSV of the run, as the program writes it into a new file.
std::string ReferenceCsv(const Runner& runner) {
  TempFolder f;
  const ShellResult r = RunShell(runner, kRun, kAsTheTestsRun, f.Path(), "p.csv");
  EXPECT_EQ(r.code, 0) << r.err;
  return ReadWholeFile(f / "p.csv");
}

Runner Plain(const TempFolder& program_copy) {
  return {CopyOfTheProgram(program_copy), 0};
}

// A case whose tmp/out.csv the kernel refuses a shell's '>' (`why`: what
// the kernel would have let it do), and the program refused alike.
void ExpectRefusedAlike(const Runner& runner, const FileCase& c, uid_t user, const char* why) {
  TempFolder f;
  c.set_up(f, user);
  const ShellResult shell = RunShell(runner, kShell, user, f.Path(), "tmp/out.csv");
  EXPECT_NE(shell.code, 0) << why;
  CompareWithShell(c, user, "", runner);
}

// Every case of kCases as each user (those that need root only as root),
// the program run by `runner`.
void CompareEachCase(const Runner& runner) {
  const std::string csv = ReferenceCsv(runner);
  ASSERT_FALSE(csv.empty());
  for (const uid_t user : Users()) {
    for (const FileCase& c : kCases) {
      SCOPED_TRACE(UserName(user) + ": " + c.name);
      if (c.needs_root && !Root()) {
        std::cout << "skipped (its files need other owners, and the tests do not run as root): "
                  << c.name << "\n";
        continue;
      }
      CompareWithShell(c, user, csv, runner);
    }
  }
}

TEST(E2eFilesAsAShell, EachCaseAsRootAndAsAUser) {
  const SettingsKept settings;
  TempFolder copy;
  CompareEachCase(Plain(copy));
}

// Where the file system has no unnamed files, the new file has a short
// temporary name until it is renamed: the same cases come out the same.
TEST(E2eFilesAsAShell, EachCaseWithoutUnnamedFiles) {
  const SettingsKept settings;
  TempFolder copy;
  Runner runner = Plain(copy);
  // Beside the copy of the program, where another user can read it.
  const std::string preload = copy / "no_unnamed_files.so";
  std::filesystem::copy_file(TOCHKI_NO_UNNAMED_FILES_LIB, preload);
  ASSERT_EQ(chmod(preload.c_str(), 0755), 0);
  runner.preload = preload;
  CompareEachCase(runner);
}

// A mount made in a MountNamespace: `source` bound over `target`, or with
// a `type`, a file system of that type and those options mounted there.
struct Mount {
  std::string source, target;
  const char* type = nullptr;
  std::string options{};
};

// A process of the test's own holding a private mount namespace, with the
// given mounts made in it; gone with the object.
class MountNamespace {
 public:
  // False, with `why`, where the test may not make a namespace or a mount.
  bool Make(const std::vector<Mount>& mounts, std::string& why) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      int error = 0;
      if (unshare(CLONE_NEWNS) != 0 ||
          mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        error = errno;
      }
      for (const Mount& m : mounts) {
        if (error == 0 && mount(m.source.c_str(), m.target.c_str(), m.type,
                                m.type == nullptr ? MS_BIND : 0, m.options.c_str()) != 0) {
          error = errno;
        }
      }
      (void)!write(ready[1], &error, sizeof error);
      if (error != 0) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    int error = -1;
    (void)!read(ready[0], &error, sizeof error);
    close(ready[0]);
    if (error != 0) why = std::string("no private mount namespace here: ") + std::strerror(error);
    return error == 0;
  }
  ~MountNamespace() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  // Where a path of the namespace is seen from outside it.
  std::string Seen(const std::string& path) const {
    return "/proc/" + std::to_string(pid_) + "/root" + path;
  }

 private:
  pid_t pid_ = -1;
};

// A file with another file bind-mounted over it is a mount point: no
// rename can replace it, and a shell's '>' writes into it.
TEST(E2eFilesAsAShell, ABindMountedFile) {
  if (!Root()) GTEST_SKIP() << "a bind mount needs root's power to mount";
  std::string why;
  if (MountNamespace probe; !probe.Make({}, why)) GTEST_SKIP() << why;
  TempFolder copy;
  const Runner plain = Plain(copy);
  const std::string csv = ReferenceCsv(plain);
  const FileCase bound = {"a file bind-mounted over another", false,
                          [](const TempFolder& f, uid_t) {
                            OldFile(f / "target.csv", 0666, 0);
                            OldFile(f / "source.csv", 0666, 0);
                            return std::string("target.csv");
                          },
                          [](uid_t) { return true; }};
  for (const uid_t user : Users()) {
    SCOPED_TRACE(UserName(user));
    std::optional<MountNamespace> ns;
    CompareWithShell(bound, user, csv, [&](const TempFolder& a, const TempFolder& b) {
      ns.emplace();
      EXPECT_TRUE(ns->Make(
          {{a / "source.csv", a / "target.csv"}, {b / "source.csv", b / "target.csv"}}, why))
          << why;
      return Runner{plain.binary, ns->Pid()};
    });
  }
}

// One of the kernel's fs.protected_* settings, set to 1 for as long as the
// object lives, then put back. The setting is the machine's: a lock on it
// (flock on the setting's own file) keeps two runs of the test, in two
// build folders, from taking each other's value for the machine's.
class ProtectedSetting {
 public:
  explicit ProtectedSetting(std::string name) : name_(std::move(name)) {}
  ProtectedSetting(const ProtectedSetting&) = delete;
  ProtectedSetting& operator=(const ProtectedSetting&) = delete;
  bool Set(std::string& why) {
    fd_ = open(("/proc/sys/fs/" + name_).c_str(), O_RDWR | O_CLOEXEC);
    char value[16] = {};
    ssize_t n = -1;
    if (fd_ >= 0 && flock(fd_, LOCK_EX) == 0) n = pread(fd_, value, sizeof value - 1, 0);
    if (n <= 0 || pwrite(fd_, "1\n", 2, 0) != 2) {
      why = "cannot set fs." + name_ + ": " + std::strerror(errno);
      return false;
    }
    before_.assign(value, static_cast<size_t>(n));
    return true;
  }
  ~ProtectedSetting() {
    if (!before_.empty()) (void)!pwrite(fd_, before_.data(), before_.size(), 0);
    if (fd_ >= 0) close(fd_);  // and the lock with it
  }

 private:
  std::string name_;
  int fd_ = -1;
  std::string before_;
};

// Another user's link in a sticky folder anyone may write, leading to
// root's file: the kernel refuses to follow it for anyone but its owner,
// root too, to the program as to a shell's '>'.
TEST(E2eFilesAsAShell, ALinkThatProtectedSymlinksRefuses) {
  if (!Root()) GTEST_SKIP() << "setting fs.protected_symlinks needs root";
  ProtectedSetting guard("protected_symlinks");
  std::string why;
  if (!guard.Set(why)) GTEST_SKIP() << why;
  TempFolder copy;
  const Runner runner = Plain(copy);
  // The link leads to `leads_to` in the scratch folder.
  const auto link_to = [](const char* leads_to, bool exists) {
    return [leads_to, exists](const TempFolder& f, uid_t) {
      if (exists) OldFile(f / leads_to, 0666, 0);
      StickyFolder(f / "tmp", 0);
      EXPECT_EQ(symlink((f / leads_to).c_str(), (f / "tmp/out.csv").c_str()), 0);
      Own(f / "tmp/out.csv", kOtherOwner);
      return std::string("tmp/out.csv");
    };
  };
  const FileCase links[] = {
      {"another user's link in a sticky folder to root's file", false, link_to("roots.csv", true),
       [](uid_t) { return true; }},
      {"another user's link in a sticky folder to a name not yet taken", false,
       link_to("new.csv", false), [](uid_t) { return true; }},
  };
  for (const uid_t user : Users()) {
    for (const FileCase& link : links) {
      SCOPED_TRACE(UserName(user) + ": " + link.name);
      ExpectRefusedAlike(runner, link, user, "the kernel let the shell follow the link");
    }
  }
}

// Another user's file in a sticky folder anyone may write, under
// fs.protected_regular: the kernel refuses to open it to write with O_CREAT
// for anyone but its owner and the folder's, root too, to the program as to
// a shell's '>'.
TEST(E2eFilesAsAShell, AFileThatProtectedRegularRefuses) {
  if (!Root()) GTEST_SKIP() << "setting fs.protected_regular needs root";
  ProtectedSetting guard("protected_regular");
  std::string why;
  if (!guard.Set(why)) GTEST_SKIP() << why;
  TempFolder copy;
  const Runner runner = Plain(copy);
  const FileCase theirs = {"another user's file in a sticky folder", false,
                           [](const TempFolder& f, uid_t) {
                             StickyFolder(f / "tmp", 0);
                             OldFile(f / "tmp/out.csv", 0666, kOtherOwner);
                             return std::string("tmp/out.csv");
                           },
                           [](uid_t) { return true; }};
  for (const uid_t user : Users()) {
    SCOPED_TRACE(UserName(user));
    ExpectRefusedAlike(runner, theirs, user, "the kernel let the shell open the file");
  }
}

// Two writers of one file are refused at start, before anything is written
// (exit 2, both named): the file of standard output, which holds a batch
// run's listing, by its name, by ./, by a hard link and by /proc/self/fd/1
// (as /dev/stdout is, but in the scratch folder), after '>' and '>>'; and
// two options by a hard link.
TEST(E2eFilesAsAShell, TwoWritersOfOneFileAreRefused) {
  TempFolder copy;
  const Runner runner = Plain(copy);
  struct Clash {
    const char* script;  // run in the scratch folder, where out.txt holds "old"
    const char* says;
    const char* out_txt;  // what out.txt holds after
  };
  constexpr const char* kInput = "printf '0\\n0\\n0.25\\n1\\n100\\n1\\n' | \"$B\" --batch ";
  const Clash clashes[] = {
      {"--csv out.txt > out.txt", "'--csv' and standard output name the same file 'out.txt'", ""},
      {"--csv out.txt >> out.txt", "'--csv' and standard output name the same file 'out.txt'",
       "old\n"},
      {"--svg ./out.txt > out.txt", "'--svg' and standard output name the same file './out.txt'",
       ""},
      {"--json hard > out.txt", "'--json' and standard output name the same file 'hard'", ""},
      {"--csv stdout > out.txt", "'--csv' and standard output name the same file 'stdout'", ""},
      {"--csv out.txt --svg hard > listing.txt", "'--csv' and '--svg' name the same file 'hard'",
       "old\n"},
  };
  for (const uid_t user : Users()) {
    for (const Clash& c : clashes) {
      SCOPED_TRACE(UserName(user) + ": " + c.script);
      TempFolder f;
      Own(f.Path(), Uid(user));
      OldFile(f / "out.txt", 0644, Uid(user));
      ASSERT_EQ(link((f / "out.txt").c_str(), (f / "hard").c_str()), 0);
      ASSERT_EQ(symlink("/proc/self/fd/1", (f / "stdout").c_str()), 0);
      Own(f / "stdout", Uid(user));
      const ShellResult r = RunShell(runner, std::string(kInput) + c.script, user, f.Path(), "");
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.err,
                "tochki: " + std::string(c.says) + "\nTry 'tochki --help' for more information.\n");
      EXPECT_EQ(ReadWholeFile(f / "out.txt"), c.out_txt);
      EXPECT_EQ(LookAt(f / "out.txt").links, 2u);
    }
  }
}

// A file written in place that the size limit (a full disk, to the
// program) keeps from growing: the room is asked for before any old byte
// is touched, so the file keeps its old text; told at the end, exit 1.
TEST(E2eFilesAsAShell, AFileWrittenInPlaceThatCannotGrowKeepsItsText) {
  TempFolder f;
  WriteWholeFile(f / "real", "old picture");
  ASSERT_EQ(link((f / "real").c_str(), (f / "hard").c_str()), 0);
  struct stat before {};
  ASSERT_EQ(stat((f / "real").c_str(), &before), 0);
  const BatchResult r = RunBatch({.args = {"--batch", "--seed", "1", "--csv", f / "hard"},
                                  .input = "0\n0\n0.25\n1\n1000\n1.5\n",
                                  .file_size_limit = 4096});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kHeader + "\n");
  EXPECT_NE(r.err.find("'" + (f / "hard") + "': File too large"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(f / "real"), "old picture");
  EXPECT_EQ(LookAt(f / "hard").ino, before.st_ino);
  EXPECT_EQ(f.Entries(), (std::vector<std::string>{"hard", "real"}));
}

// A full disk (a small file system of the test's own, in a private mount
// namespace): a file written in place asks for its room before any old byte
// is touched and keeps its old text; a file replaced keeps it too; a new
// name is not made. Told at the end, exit 1.
TEST(E2eFilesAsAShell, AFullDiskLeavesEveryFileAsItWas) {
  if (!Root()) GTEST_SKIP() << "a file system of the test's own needs root's power to mount";
  std::string why;
  if (MountNamespace probe; !probe.Make({}, why)) GTEST_SKIP() << why;
  TempFolder copy, f;
  const Runner plain = Plain(copy);
  MountNamespace ns;
  ASSERT_TRUE(ns.Make({{"tochki-test", f.Path(), "tmpfs", "size=16k,mode=0777"}}, why)) << why;
  const std::string disk = ns.Seen(f.Path());
  WriteWholeFile(disk + "/real", "old points\n");
  ASSERT_EQ(link((disk + "/real").c_str(), (disk + "/hard").c_str()), 0);
  WriteWholeFile(disk + "/p.svg", "old picture\n");
  const Runner runner{plain.binary, ns.Pid()};
  for (const char* options : {"--csv hard", "--svg p.svg", "--json p.json"}) {
    SCOPED_TRACE(options);
    const ShellResult r =
        RunShell(runner,
                 "printf '0\\n0\\n0.25\\n1\\n1000\\n1.5\\n' | \"$B\" --batch --seed 1 " +
                     std::string(options),
                 kAsTheTestsRun, f.Path(), "");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, kHeader + "\n");
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadWholeFile(disk + "/real") == "old points\n")
        << ReadWholeFile(disk + "/real").substr(0, 100);
    EXPECT_EQ(LookAt(disk + "/hard").links, 2u);
    EXPECT_TRUE(ReadWholeFile(disk + "/p.svg") == "old picture\n")
        << ReadWholeFile(disk + "/p.svg").substr(0, 100);
    EXPECT_EQ(EntriesUnder(disk), (std::vector<std::string>{"/hard", "/p.svg", "/real"}));
  }
}

}  // namespace
}  // namespace tochki::test
