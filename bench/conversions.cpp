// SPDX-License-Identifier: MIT
// Reading a typed number and writing a listing field, beside the C
// library's own conversions on the same inputs, in one run:
//   Read   ParseReal(token) against strtod(token) over the same tokens;
//   Text   RealToText(x, 10, 4) against snprintf("%10.4f", x) over the same
//          values (the Reals and their exact doubles).
// After the table it prints
//   ratio read_vs_strtod <ParseReal time / strtod time> goal 1.00
//   ratio text_vs_snprintf <RealToText time / snprintf time> goal 1.00
// from the fastest CPU time per iteration of each over 3 repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/number_syntax.h"
#include "listing/format.h"
#include "ratio_report.h"
#include "real/real.h"

namespace {

using tochki::Real;

// Answers as a user types them, and the coordinates a listing shows.
const std::vector<std::string>& Tokens() {
  static const std::vector<std::string> kTokens = [] {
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
  return kTokens;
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
BENCHMARK(BM_ReadParseReal)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest);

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
BENCHMARK(BM_ReadStrtod)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest);

// The Reals of the tokens, as the listing would show them.
const std::vector<Real>& Values() {
  static const std::vector<Real> kValues = [] {
    std::vector<Real> v;
    for (const std::string& t : Tokens()) v.push_back(tochki::ParseReal(t).value);
    return v;
  }();
  return kValues;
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
BENCHMARK(BM_TextRealToText)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest);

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
BENCHMARK(BM_TextSnprintf)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest);

}  // namespace

int main(int argc, char** argv) {
  bool bad_args = false;
  const auto cpu_ns = tochki_bench::RunKeepingFastest(argc, argv, &bad_args);
  if (bad_args) return 1;
  tochki_bench::PrintRatio(cpu_ns, "read_vs_strtod", "BM_ReadParseReal", "BM_ReadStrtod", 1.0);
  tochki_bench::PrintRatio(cpu_ns, "text_vs_snprintf", "BM_TextRealToText", "BM_TextSnprintf", 1.0);
  return 0;
}
