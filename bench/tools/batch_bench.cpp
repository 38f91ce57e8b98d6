// SPDX-License-Identifier: MIT
// The cost of a batch run: tochki --batch classifying and listing 1000
// points and writing both files (--csv, --svg), against tochki --version,
// which costs only the start and end of the process. Each is run many
// times, alternately, each run with its own fork and exec and the answers
// read from a file; the figure is the fastest round of each (the one least
// disturbed by other work on the machine).
//
// Usage: bench_batch TOCHKI
// Prints the times and "ratio batch_1000_points_csv_svg R goal 2".
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the program once, standard input from `input` (or /dev/null),
// standard output to /dev/null; its exit code.
int RunOnce(const std::vector<std::string>& args, const char* input) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input ? input : "/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Seconds for `runs` runs.
double Round(const std::vector<std::string>& args, const char* input, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < runs; ++k) {
    if (RunOnce(args, input) != 0) {
      std::fprintf(stderr, "bench_batch: %s failed\n", args[1].c_str());
      std::exit(1);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_batch TOCHKI\n");
    return 2;
  }
  char dir[] = "/tmp/tochki-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string folder = dir;
  const std::string answers = folder + "/answers";
  if (FILE* f = std::fopen(answers.c_str(), "w")) {
    std::fputs("0\n0\n0.25\n1\n1000\n3\n", f);
    std::fclose(f);
  }
  const std::vector<std::string> version = {argv[1], "--version"};
  const std::vector<std::string> batch = {
      argv[1], "--batch",          "--seed", "944639010", "--csv", folder + "/points.csv",
      "--svg", folder + "/run.svg"};
  constexpr int kRounds = 15, kRuns = 20;
  double best_version = 1e9, best_batch = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    best_version = std::min(best_version, Round(version, nullptr, kRuns) / kRuns);
    best_batch = std::min(best_batch, Round(batch, answers.c_str(), kRuns) / kRuns);
  }
  for (const char* name : {"/answers", "/points.csv", "/run.svg"}) {
    (void)std::remove((folder + name).c_str());
  }
  (void)rmdir(dir);
  std::printf("tochki --version                        %8.3f ms a run\n", best_version * 1e3);
  std::printf("tochki --batch, 1000 points, csv + svg  %8.3f ms a run\n", best_batch * 1e3);
  std::printf("ratio batch_1000_points_csv_svg %.3f goal 2\n", best_batch / best_version);
  return 0;
}
