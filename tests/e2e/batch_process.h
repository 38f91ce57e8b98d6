// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// BatchProcess: the real program run as a script runs it, with no
// controlling terminal at all (a new session, no terminal opened before
// exec), standard input read from a file holding the given bytes, and
// standard output and standard error kept in files.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tochki::test {

// The users the tests of files run the program as, from root: an
// unprivileged one, and an owner of files that no account has.
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kOtherOwner = 4242;
// A run as the tests run (BatchOptions::user).
inline constexpr uid_t kAsTheTestsRun = static_cast<uid_t>(-1);

// The tests run as root.
inline bool Root() {
  return geteuid() == 0;
}

struct BatchOptions {
  std::vector<std::string> args{};
  std::string input{};             // the bytes of standard input
  std::vector<std::string> env{};  // more of the environment, "NAME=value" (LANG is C.UTF-8)
  // RLIMIT_FSIZE for the program: files it writes stop growing there.
  rlim_t file_size_limit = RLIM_INFINITY;
  // Run without the powers that let root write into any folder (only
  // matters when the tests run as root).
  bool drop_file_powers = false;
  // Run as this user and group (from root only), or as the tests run.
  uid_t user = kAsTheTestsRun;
  // RLIMIT_NOFILE and RLIMIT_AS for the program.
  rlim_t open_files_limit = RLIM_INFINITY;
  rlim_t address_space_limit = RLIM_INFINITY;
};

struct BatchResult {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::string out, err;
};

// Runs the program to its end (killed after 30 s).
BatchResult RunBatch(const BatchOptions& options);

// A new empty folder under /tmp, removed with what it holds when the object
// goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

// A copy of the program, with the translations found beside it, in the
// folder `to` (under /tmp, open to every user): the build's own binary may
// sit in a folder only its owner can enter (a 0700 home, a mktemp -d), and
// there another user's execve fails. Returns the copy's path.
std::string CopyOfTheProgram(const TempFolder& to);

// "NAME=value" for each of the sanitizer build's settings that is set
// (ASAN_OPTIONS and the like), to hand on to a program run.
std::vector<std::string> SanitizerSettings();

// In a child between fork and exec: standard input, output and error
// opened from the files named, every other descriptor below 256 closed;
// exits with 126 where a file cannot be opened.
void TakeStandardStreams(const char* in, const char* out, const char* err);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace tochki::test
