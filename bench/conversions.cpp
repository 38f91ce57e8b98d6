// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Reading a typed number and writing a listing field, beside the C
// library's own conversions on the same inputs, in one run:
//   Read   the exact decimal reader (ReadMantissa, MantissaToReal, the sign
//          applied) on each token's mantissa and exponent, against
//          strtod(token) over the same tokens;
//   Text   RealToText(x, 10, 4) against snprintf("%10.4f", x) over the same
//          values (the Reals and their exact doubles).
// After the table it prints
//   ratio read_vs_strtod <reader time / strtod time> goal 1.00
//   ratio text_vs_snprintf <RealToText time / snprintf time> goal 1.00
// from the fastest CPU time per iteration of each over 3 repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ratio_report.h"
#include "real/fixed_text.h"
#include "real/read_decimal.h"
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

// A token as the number syntax hands it to the reader: the sign, the
// mantissa and the exponent's value (split here, before any timing).
struct Split {
  bool negative = false;
  std::string mantissa;
  int exponent = 0;
};
const std::vector<Split>& SplitTokens() {
  static const std::vector<Split> kSplit = [] {
    std::vector<Split> v;
    for (const std::string& t : Tokens()) {
      Split s;
      s.negative = t[0] == '-';
      const size_t start = t[0] == '-' || t[0] == '+' ? 1 : 0;
      const size_t e = t.find_first_of("eE");
      s.mantissa = t.substr(start, e == std::string::npos ? std::string::npos : e - start);
      if (e != std::string::npos) s.exponent = std::stoi(t.substr(e + 1));
      v.push_back(s);
    }
    return v;
  }();
  return kSplit;
}

Real Read(const Split& s) {
  const tochki::RoundedReal r =
      tochki::MantissaToReal(tochki::ReadMantissa(s.mantissa), s.exponent);
  return s.negative ? -r.value : r.value;
}

void BM_ReadExact(benchmark::State& state) {
  const auto& tokens = SplitTokens();
  for (auto _ : state) {
    for (const Split& t : tokens) {
      Real r = Read(t);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
}
BENCHMARK(BM_ReadExact)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest);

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
    for (const Split& t : SplitTokens()) v.push_back(Read(t));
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
  tochki_bench::PrintRatio(cpu_ns, "read_vs_strtod", "BM_ReadExact", "BM_ReadStrtod", 1.0);
  tochki_bench::PrintRatio(cpu_ns, "text_vs_snprintf", "BM_TextRealToText", "BM_TextSnprintf", 1.0);
  return 0;
}
