// Reading a typed number and writing a listing field, beside the C
// library's own conversions on the same inputs, in one run:
//   Read   ParseReal(token) against strtod(token) over the same tokens;
//   Text   RealToText(x, 10, 4) against snprintf("%10.4f", x) over the same
//          values (the Reals and their exact doubles).
// After the table it prints
//   ratio read_vs_strtod <ParseReal time / strtod time> goal 1.00
//   ratio text_vs_snprintf <RealToText time / snprintf time> goal 1.00
// from the CPU time per iteration of each (with repetitions, the fastest).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/number_syntax.h"
#include "listing/format.h"
#include "real/real.h"

namespace {

using tochki::Real;

// Answers as a user types them, and the coordinates a listing shows.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> t = {
        "0",          "1",           "3",        "100",           "0.25",
        "-0.5",       "2.71828",     "-12.5e-1", "1e3",           "1E+2",
        "12345.6789", "-1234.56789", "0.00004",  "123456.789",    "9.99996",
        "1e10",       "1.5e-7",      "-3.25",    "3.00000000001", "2.00000000000001",
        "1e38",       "1e-38",       "0.1",      "170141183460"};
    std::mt19937_64 rng(7);
    for (int k = 0; k < 40; ++k) {
      // Random coordinates with 1 to 6 integer digits and 4 decimals.
      char buf[40];
      const double v =
          static_cast<double>(rng() % 1000000000) / 10000.0 / static_cast<double>(1 + rng() % 1000);
      std::snprintf(buf, sizeof buf, "%s%.4f", rng() % 2 ? "-" : "", v);
      t.emplace_back(buf);
    }
    return t;
  }();
  return tokens;
}

void BM_ReadParseReal(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state) {
    for (const std::string& t : tokens) {
      tochki::ParsedReal r = tochki::ParseReal(t);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ReadParseReal);

void BM_ReadStrtod(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state) {
    for (const std::string& t : tokens) {
      char* end = nullptr;
      double d = std::strtod(t.c_str(), &end);
      benchmark::DoNotOptimize(d);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ReadStrtod);

// The Reals of the tokens, as the listing would show them.
const std::vector<Real>& Values() {
  static const std::vector<Real> values = [] {
    std::vector<Real> v;
    for (const std::string& t : Tokens()) v.push_back(tochki::ParseReal(t).value);
    return v;
  }();
  return values;
}

void BM_TextRealToText(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    for (const Real& x : values) {
      tochki::ShortString s = tochki::RealToText(x, 10, 4);
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_TextRealToText);

void BM_TextSnprintf(benchmark::State& state) {
  std::vector<double> values;
  for (const Real& x : Values()) values.push_back(x.ToDouble());
  char buf[64];
  for (auto _ : state) {
    for (double x : values) {
      int n = std::snprintf(buf, sizeof buf, "%10.4f", x);
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(buf);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_TextSnprintf);

// The console table, and each benchmark's fastest CPU time per iteration
// kept for the ratios.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With --benchmark_report_aggregates_only only the aggregates come:
      // the median then stands for the fastest.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.error_occurred || !(r.run_type == Run::RT_Iteration || median)) continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedCPUTime();
      auto it = cpu_ns.find(name);
      if (it == cpu_ns.end() || t < it->second) cpu_ns[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> cpu_ns;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const struct {
    const char *name, *mine, *theirs;
  } pairs[] = {{"read_vs_strtod", "BM_ReadParseReal", "BM_ReadStrtod"},
               {"text_vs_snprintf", "BM_TextRealToText", "BM_TextSnprintf"}};
  for (const auto& p : pairs) {
    auto mine = reporter.cpu_ns.find(p.mine), theirs = reporter.cpu_ns.find(p.theirs);
    if (mine != reporter.cpu_ns.end() && theirs != reporter.cpu_ns.end() && theirs->second > 0)
      std::printf("ratio %s %.3f goal 1.00\n", p.name, mine->second / theirs->second);
  }
  return 0;
}
