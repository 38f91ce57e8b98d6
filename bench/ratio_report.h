// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Shared by the benchmarks that compare the program's code with the C
// library's or the hardware's own: run every benchmark a few times, show
// the table, keep each one's fastest CPU time per iteration (the run least
// disturbed by other work on the machine), and print the ratio lines
//   ratio <name> <mine / theirs> goal <goal>
// that scripts grep for.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tochki_bench {

// The statistic each benchmark adds to its repetitions.
inline double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

class FastestReporter : public benchmark::ConsoleReporter {
 public:
  FastestReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool single = r.run_type == Run::RT_Iteration;
      const bool fastest = r.run_type == Run::RT_Aggregate && r.aggregate_name == "fastest";
      if (r.error_occurred || !(single || fastest)) continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedCPUTime();
      auto it = cpu_ns.find(name);
      if (it == cpu_ns.end() || t < it->second) cpu_ns[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> cpu_ns;  // by the benchmark's name
};

// Runs the registered benchmarks, by default 3 repetitions of each with
// only their statistics shown (flags on the command line come later and
// win), and returns each one's fastest CPU time per iteration.
inline std::map<std::string, double> RunKeepingFastest(int argc, char** argv, bool* bad_args) {
  std::vector<char*> args{argv[0]};
  static char repetitions[] = "--benchmark_repetitions=3";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.push_back(repetitions);
  args.push_back(aggregates);
  for (int k = 1; k < argc; ++k) args.push_back(argv[k]);
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  *bad_args = benchmark::ReportUnrecognizedArguments(n, args.data());
  FastestReporter reporter;
  if (!*bad_args) benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.cpu_ns;
}

inline void PrintRatio(const std::map<std::string, double>& cpu_ns, const char* name,
                       const std::string& mine, const std::string& theirs, double goal) {
  auto a = cpu_ns.find(mine), b = cpu_ns.find(theirs);
  if (a == cpu_ns.end() || b == cpu_ns.end() || b->second <= 0) return;
  std::printf("ratio %s %.3f goal %.2f\n", name, a->second / b->second, goal);
}

}  // namespace tochki_bench
