// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The Real arithmetic beside the same operations on double, in one run.
//
// Each operation runs over the same 1024 operand pairs in both types (the
// Reals and their exact double values, magnitudes from 2^-30 to 2^30, both
// signs; positive for the root), one scalar operation after another, each
// result kept (DoNotOptimize), which also keeps the compiler from turning
// the double loop into vector code: the program's arithmetic is scalar.
// Two shapes:
//   Indep  every result from its own operands (throughput);
//   Chain  each result feeds the next operation (latency).
// After the table it prints, for each operation and shape,
//   ratio real_<op>_<shape> <Real time / double time> goal 4.00
// from the CPU time per iteration of each.
#include "real/real.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "ratio_report.h"

namespace {

using tochki::Real;

constexpr int kCount = 1024;

struct Operands {
  std::vector<Real> rx, ry;
  std::vector<double> dx, dy;
};

const Operands& TheOperands() {
  static const Operands kOps = [] {
    Operands o;
    std::mt19937_64 rng(42);
    for (int k = 0; k < kCount; ++k) {
      for (auto* v : {&o.rx, &o.ry}) {
        const int e = 129 + static_cast<int>(rng() % 61) - 30;
        const uint64_t sig = Real::kHidden | (rng() & (Real::kHidden - 1));
        v->push_back(Real::FromParts(rng() & 1, e, sig));
      }
    }
    for (const Real& r : o.rx) o.dx.push_back(r.ToDouble());
    for (const Real& r : o.ry) o.dy.push_back(r.ToDouble());
    return o;
  }();
  return kOps;
}

// The operations, written alike for both types.
struct AddOp {
  template <class T>
  static T Apply(T x, T y) {
    return x + y;
  }
};
struct SubOp {
  template <class T>
  static T Apply(T x, T y) {
    return x - y;
  }
};
struct MulOp {
  template <class T>
  static T Apply(T x, T y) {
    return x * y;
  }
};
struct DivOp {
  template <class T>
  static T Apply(T x, T y) {
    return x / y;
  }
};
struct SqrtOp {
  static Real Apply(Real x, Real) { return Sqrt(-x < x ? x : -x); }
  static double Apply(double x, double) { return std::sqrt(std::fabs(x)); }
};

template <class T>
const std::vector<T>& Xs() {
  if constexpr (std::is_same_v<T, Real>) {
    return TheOperands().rx;
  } else {
    return TheOperands().dx;
  }
}
template <class T>
const std::vector<T>& Ys() {
  if constexpr (std::is_same_v<T, Real>) {
    return TheOperands().ry;
  } else {
    return TheOperands().dy;
  }
}

template <class Op, class T>
void Indep(benchmark::State& state) {
  const std::vector<T>&xs = Xs<T>(), &ys = Ys<T>();
  for (auto _ : state) {
    for (int k = 0; k < kCount; ++k) {
      T r = Op::Apply(xs[k], ys[k]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The chain stays in range over its 1024 steps, restarted from the same
// value each iteration: add and sub negate each result (an exact step, in
// both types), so the operands' random signs make a random walk; mul and div
// take factors between 0.81 and 1.19; the root runs on towards 1.
template <class Op, class T>
void Chain(benchmark::State& state) {
  const std::vector<T>&xs = Xs<T>(), &ys = Ys<T>();
  std::vector<T> near_one;
  for (int k = 0; k < kCount; ++k) {
    // 1 + a small fraction: the product of a few stays far from the range ends.
    const double f = 1.0 + std::ldexp(static_cast<double>(k % 97) - 48.0, -8);
    if constexpr (std::is_same_v<T, Real>) {
      near_one.push_back(Real::FromDouble(f));
    } else {
      near_one.push_back(f);
    }
  }
  const bool additive = std::is_same_v<Op, AddOp> || std::is_same_v<Op, SubOp>;
  const std::vector<T>& operands = additive ? ys : near_one;
  for (auto _ : state) {
    T acc = xs[0];
    benchmark::DoNotOptimize(acc);
    for (int k = 0; k < kCount; ++k) {
      acc = Op::Apply(acc, operands[k]);
      if (additive) acc = -acc;
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Each benchmark at least 0.2 s a repetition, its fastest repetition kept.
#define TOCHKI_BENCH_ONE(fn, name) \
  BENCHMARK(fn)->Name(name)->MinTime(0.2)->ComputeStatistics("fastest", tochki_bench::Fastest)
#define TOCHKI_BENCH_OP(Op)                                   \
  TOCHKI_BENCH_ONE((Indep<Op, Real>), "Indep/real/" #Op);     \
  TOCHKI_BENCH_ONE((Indep<Op, double>), "Indep/double/" #Op); \
  TOCHKI_BENCH_ONE((Chain<Op, Real>), "Chain/real/" #Op);     \
  TOCHKI_BENCH_ONE((Chain<Op, double>), "Chain/double/" #Op);

TOCHKI_BENCH_OP(AddOp)
TOCHKI_BENCH_OP(SubOp)
TOCHKI_BENCH_OP(MulOp)
TOCHKI_BENCH_OP(DivOp)
TOCHKI_BENCH_OP(SqrtOp)

}  // namespace

int main(int argc, char** argv) {
  bool bad_args = false;
  const auto cpu_ns = tochki_bench::RunKeepingFastest(argc, argv, &bad_args);
  if (bad_args) return 1;
  const struct {
    const char *op, *name;
  } ops[] = {
      {"AddOp", "add"}, {"SubOp", "sub"}, {"MulOp", "mul"}, {"DivOp", "div"}, {"SqrtOp", "sqrt"}};
  for (const char* shape : {"Indep", "Chain"}) {
    for (const auto& op : ops) {
      std::string name = std::string("real_") + op.name + "_" + shape;
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      tochki_bench::PrintRatio(cpu_ns, name.c_str(), std::string(shape) + "/real/" + op.op,
                               std::string(shape) + "/double/" + op.op, 4.0);
    }
  }
  return 0;
}
