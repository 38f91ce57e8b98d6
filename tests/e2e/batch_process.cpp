// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "batch_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace tochki::test {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TempFolder::TempFolder() {
  char tmpl[] = "/tmp/tochki-batch-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
  // Reachable by a program that runs without root's powers.
  chmod(path_.c_str(), 0755);
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TempFolder::~TempFolder() {
  const std::string cmd = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
  (void)std::system(cmd.c_str());
}

std::string CopyOfTheProgram(const TempFolder& to) {
  namespace fs = std::filesystem;
  const fs::path binary = TOCHKI_BINARY;
  const fs::path copy = to / binary.filename().string();
  fs::copy_file(binary, copy);
  if (const fs::path locale = binary.parent_path() / "locale"; fs::is_directory(locale)) {
    fs::copy(locale, to / "locale", fs::copy_options::recursive);
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(to.Path())) {
    fs::permissions(e.path(),
                    e.is_directory() || e.path() == copy ? fs::perms(0755) : fs::perms(0644));
  }
  return copy.string();
}

std::vector<std::string> SanitizerSettings() {
  std::vector<std::string> settings;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) settings.push_back(std::string(name) + "=" + v);
  }
  return settings;
}

void TakeStandardStreams(const char* in, const char* out, const char* err) {
  const int fd_in = open(in, O_RDONLY);
  const int fd_out = open(out, O_WRONLY);
  const int fd_err = open(err, O_WRONLY);
  if (fd_in < 0 || fd_out < 0 || fd_err < 0) _exit(126);
  dup2(fd_in, 0);
  dup2(fd_out, 1);
  dup2(fd_err, 2);
  for (int fd = 3; fd < 256; ++fd) close(fd);
}

namespace {

// Says on standard error (the run's own) that the program could not be
// started, with errno's number: only what is safe between fork and exec.
void SayExecFailed(int error) {
  char line[] = "RunBatch: execve failed, errno 000\n";
  const size_t digits = sizeof line - 5;
  for (size_t i = 0; i < 3; ++i, error /= 10)
    line[digits + 2 - i] = static_cast<char>('0' + error % 10);
  (void)!write(2, line, sizeof line - 1);
}

}  // namespace

BatchResult RunBatch(const BatchOptions& o) {
  TempFolder io;
  WriteWholeFile(io / "stdin", o.input);
  WriteWholeFile(io / "stdout", "");
  WriteWholeFile(io / "stderr", "");
  // Another user runs a copy it can reach.
  std::optional<TempFolder> program;
  std::string binary = TOCHKI_BINARY;
  if (o.user != kAsTheTestsRun) binary = CopyOfTheProgram(program.emplace());
  std::vector<std::string> args = {binary};
  args.insert(args.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string path_env = "PATH=/usr/bin:/bin", lang = "LANG=C.UTF-8";
  std::vector<char*> envp = {path_env.data(), lang.data()};
  // The sanitizer build's settings, handed on.
  std::vector<std::string> kept = SanitizerSettings();
  for (const std::string& e : o.env) kept.push_back(e);
  for (std::string& k : kept) envp.push_back(k.data());
  envp.push_back(nullptr);
  const std::string in = io / "stdin", out = io / "stdout", err = io / "stderr";

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) signal(sig, SIG_DFL);
    TakeStandardStreams(in.c_str(), out.c_str(), err.c_str());
    if (o.file_size_limit != RLIM_INFINITY) {
      const rlimit lim{o.file_size_limit, o.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    if (o.drop_file_powers) {
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
      }
    }
    if (o.user != kAsTheTestsRun) {
      if (setgroups(0, nullptr) != 0 || setgid(o.user) != 0 || setuid(o.user) != 0) _exit(126);
    }
    for (const auto& [resource, limit] : {std::pair{RLIMIT_NOFILE, o.open_files_limit},
                                          std::pair{RLIMIT_AS, o.address_space_limit}}) {
      const rlimit lim{limit, limit};
      if (limit != RLIM_INFINITY && setrlimit(resource, &lim) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    SayExecFailed(errno);
    _exit(127);
  }
  BatchResult r;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  r.out = ReadWholeFile(out);
  r.err = ReadWholeFile(err);
  return r;
}

}  // namespace tochki::test
