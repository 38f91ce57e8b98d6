// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// What the measuring tools share: one run of the program with standard
// input from a file and standard output to /dev/null.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tochki::bench {

// Runs the program once, standard input from `input` (or /dev/null),
// standard output to /dev/null; its exit code (128 + the signal when a
// signal ended it), and the processor time it took in `cpu_seconds` when
// that is given.
inline int RunOnce(const std::vector<std::string>& args, const char* input,
                   double* cpu_seconds = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input != nullptr ? input : "/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (cpu_seconds != nullptr)
    *cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tochki::bench
