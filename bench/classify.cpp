// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The classification of 1000 points in Real arithmetic, beside the same loop
// on double, in one run: the ratio of the two times is the cost of the
// software Real. Each runs in several short repetitions, the two kinds
// interleaved in random order, so a change in the machine's load falls on
// both alike. After the table it prints
//   ratio classify_real_vs_double <Real time / double time> goal 4
// from the fastest repetition of each (CPU time per iteration): other work
// on the machine only ever slows a repetition down.
#include "region/classify.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "run/run_state.h"

namespace {

using tochki::Real;
using tochki::RunState;

void BM_ClassifyReal(benchmark::State& bench) {
  static RunState s;  // static storage, as the program keeps its run state
  s.Xc = Real::FromDouble(0);
  s.Yc = Real::FromDouble(0);
  s.Rc = Real::FromDouble(0.25);
  s.a = Real::FromDouble(1);
  s.max = 1000;
  uint32_t seed = 1;
  for (auto _ : bench) {
    tochki::Classify(s, seed++);
    benchmark::DoNotOptimize(s.Tochka[1000].Flag);
  }
  bench.SetItemsProcessed(bench.iterations() * 1000);
}
constexpr int kRepetitions = 15;
constexpr double kMinSeconds = 0.05;

BENCHMARK(BM_ClassifyReal)->Repetitions(kRepetitions)->MinTime(kMinSeconds);

struct DoubleDot {
  double X, Y;
  uint8_t Flag;
};

uint8_t Verdict(uint8_t stored, double z, double param) {
  if (param > z) return 0;
  if (param == z) return 2;
  return stored == 2 ? 2 : 1;
}

// The same draws, order of operations and chain of tests, on double.
void ClassifyDouble(DoubleDot* t, int count, uint32_t seed, double xc, double yc, double rc,
                    double a) {
  const double s3 = std::sqrt(3.0);
  for (int i = 0; i < count; ++i) {
    DoubleDot& p = t[i];
    seed = seed * 134775813u + 1u;
    p.X = ((seed * 0x1p-32 * 1.5) * a + xc) - a * 0.75;
    seed = seed * 134775813u + 1u;
    p.Y = ((seed * 0x1p-32 * a) * s3) / 2 + yc;
    p.Flag = Verdict(0, -yc, -p.Y);
    if (!p.Flag) continue;
    p.Flag = Verdict(p.Flag, s3 * ((p.X - xc) + a / 2) + yc, p.Y);
    if (!p.Flag) continue;
    p.Flag = Verdict(p.Flag, (-s3) * ((p.X - xc) - a / 2) + yc, p.Y);
    if (!p.Flag) continue;
    const double dx = p.X - xc, dy = p.Y - yc;
    p.Flag = Verdict(p.Flag, std::sqrt(dx * dx + dy * dy), rc);
  }
}

void BM_ClassifyDouble(benchmark::State& bench) {
  static DoubleDot table[1000];
  uint32_t seed = 1;
  double xc = 0, yc = 0, rc = 0.25, a = 1;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(xc);
    benchmark::DoNotOptimize(a);
    ClassifyDouble(table, 1000, seed++, xc, yc, rc, a);
    benchmark::DoNotOptimize(table[999].Flag);
  }
  bench.SetItemsProcessed(bench.iterations() * 1000);
}
BENCHMARK(BM_ClassifyDouble)->Repetitions(kRepetitions)->MinTime(kMinSeconds);

// The console table (without colours) of the medians, and each repetition's
// CPU time per iteration kept for the ratio.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        cpu_ns[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") shown.push_back(r);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
  // The fastest of a benchmark's repetitions; 0 if it did not run.
  double Fastest(const std::string& name) {
    const std::vector<double>& v = cpu_ns[name];
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
  }
  std::map<std::string, std::vector<double>> cpu_ns;
};

}  // namespace

int main(int argc, char** argv) {
  // Interleaved repetitions unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double real = reporter.Fastest("BM_ClassifyReal");
  const double dbl = reporter.Fastest("BM_ClassifyDouble");
  if (real > 0 && dbl > 0)
    std::printf("ratio classify_real_vs_double %.3f goal 4.00\n", real / dbl);
  return 0;
}
