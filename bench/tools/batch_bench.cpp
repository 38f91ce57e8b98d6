// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The cost of a batch run: tochki --batch classifying and listing 1000
// points and writing its three files (--csv, --svg, --json), against
// tochki --version,
// which costs only the start and end of the process. Each is run many
// times, alternately, each run with its own fork and exec and the answers
// read from a file; the figure is the fastest round of each (the one least
// disturbed by other work on the machine).
//
// The figure is for files the run creates. Replacing files that are there
// already is shown beside it: a file system such as ext4 writes the new
// file's data out before a rename over an old one takes effect (so a crash
// leaves the old file or the new, never an empty one), which costs about
// half a millisecond a file here and is no work of the program's.
//
// Usage: bench_batch TOCHKI
// Prints the times and "ratio batch_1000_points_csv_svg_json R goal 2".
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_once.h"

namespace {

using tochki::bench::RunOnce;

// Seconds for `runs` runs, the k-th with the arguments args(k).
template <typename Args>
double Round(const Args& args, const char* input, int runs) {
  double seconds = 0;
  for (int k = 0; k < runs; ++k) {
    const std::vector<std::string> a = args(k);
    const auto start = std::chrono::steady_clock::now();
    if (RunOnce(a, input) != 0) {
      std::fprintf(stderr, "bench_batch: %s failed\n", a[1].c_str());
      std::exit(1);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

// Removes the files the runs wrote into `folder` (not timed).
void Empty(const std::string& folder) {
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name != "answers") {
        (void)std::remove((folder + "/" + name).c_str());
      }
    }
    closedir(d);
  }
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
  const auto version = [&](int) { return std::vector<std::string>{argv[1], "--version"}; };
  // Each run's own files (new ones), or the same three every time (replaced).
  const auto batch = [&](const std::string& tag) {
    return [&, tag](int k) {
      const std::string n = tag.empty() ? "" : tag + std::to_string(k);
      return std::vector<std::string>{argv[1],  "--batch",
                                      "--seed", "944639010",
                                      "--csv",  folder + "/points" + n + ".csv",
                                      "--svg",  folder + "/run" + n + ".svg",
                                      "--json", folder + "/run" + n + ".json"};
    };
  };
  constexpr int kRounds = 15, kRuns = 20;
  double best_version = 1e9, best_new = 1e9, best_replaced = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    best_version = std::min(best_version, Round(version, nullptr, kRuns) / kRuns);
    best_new = std::min(best_new, Round(batch("-"), answers.c_str(), kRuns) / kRuns);
    Empty(folder);
    best_replaced = std::min(best_replaced, Round(batch(""), answers.c_str(), kRuns) / kRuns);
  }
  Empty(folder);
  (void)std::remove(answers.c_str());
  (void)rmdir(dir);
  std::printf("tochki --version                                        %8.3f ms a run\n",
              best_version * 1e3);
  std::printf("tochki --batch, 1000 points, new csv + svg + json        %8.3f ms a run\n",
              best_new * 1e3);
  std::printf("tochki --batch, 1000 points, replacing csv + svg + json  %8.3f ms a run (%.3f)\n",
              best_replaced * 1e3, best_replaced / best_version);
  std::printf("ratio batch_1000_points_csv_svg_json %.3f goal 2\n", best_new / best_version);
  return 0;
}
