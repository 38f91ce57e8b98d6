// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// An independent model of the classification for the tests: MPFR at 40 bits
// (round to nearest, ties to even) with the Real's range rules applied after
// every step (a magnitude of 2^127 or more is an overflow, one below 2^-128
// becomes 0), the generator as plain integer arithmetic, and the verdict rule
// written out again. It follows the same order of operations as the program.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tochki::test {

struct RefPoint {
  double X = 0;
  double Y = 0;
  int Flag = 0;
};

struct RefInputs {
  double Xc = 0, Yc = 0, Rc = 0, a = 0;  // each exactly a Real
};

struct RefRun {
  std::vector<RefPoint> points;  // the points completed before any overflow
  int overflow_at = 0;           // index of the point whose computation overflows; 0 if none
  std::vector<std::string> overflow_steps;  // the steps of that point that overflow, in order
};

// Intermediate values of one point, for the boundary tests.
struct RefTrace {
  double X = 0, Y = 0;
  double z_left = 0, z_right = 0, distance = 0;
};

class Ref40 {
 public:
  Ref40() {
    mpfr_init2(v_, 40);
    mpfr_set_zero(v_, 1);
  }
  explicit Ref40(double d) : Ref40() { mpfr_set_d(v_, d, MPFR_RNDN); }
  Ref40(const Ref40& o) : Ref40() { mpfr_set(v_, o.v_, MPFR_RNDN); }
  Ref40& operator=(const Ref40& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Ref40() { mpfr_clear(v_); }

  mpfr_ptr Get() { return v_; }
  mpfr_srcptr Get() const { return v_; }
  double ToDouble() const { return mpfr_get_d(v_, MPFR_RNDN); }

 private:
  mpfr_t v_;
};

// Arithmetic with the range rules; an overflow adds the step's name to the
// list (each step of the model carries a name, so a test can tell which step
// of the program should have stopped the run: the first).
class RefArith {
 public:
  std::vector<std::string> overflow_steps;
  bool Overflowed() const { return !overflow_steps.empty(); }

  Ref40 Add(const Ref40& x, const Ref40& y, const char* step = "") {
    return Op(mpfr_add, x, y, step);
  }
  Ref40 Sub(const Ref40& x, const Ref40& y, const char* step = "") {
    return Op(mpfr_sub, x, y, step);
  }
  Ref40 Mul(const Ref40& x, const Ref40& y, const char* step = "") {
    return Op(mpfr_mul, x, y, step);
  }
  Ref40 Div(const Ref40& x, const Ref40& y, const char* step = "") {
    return Op(mpfr_div, x, y, step);
  }
  Ref40 Sqrt(const Ref40& x, const char* step = "") {
    Ref40 r;
    mpfr_sqrt(r.Get(), x.Get(), MPFR_RNDN);
    return Range(r, step);
  }
  static Ref40 Neg(const Ref40& x) {
    Ref40 r;
    mpfr_neg(r.Get(), x.Get(), MPFR_RNDN);
    if (mpfr_zero_p(r.Get())) mpfr_set_zero(r.Get(), 1);
    return r;
  }

 private:
  using Fn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  Ref40 Op(Fn fn, const Ref40& x, const Ref40& y, const char* step) {
    Ref40 r;
    fn(r.Get(), x.Get(), y.Get(), MPFR_RNDN);
    return Range(r, step);
  }
  Ref40& Range(Ref40& r, const char* step) {
    if (mpfr_zero_p(r.Get())) {
      mpfr_set_zero(r.Get(), 1);
    } else if (mpfr_get_exp(r.Get()) > 127) {
      overflow_steps.emplace_back(step);
    } else if (mpfr_get_exp(r.Get()) < -127) {
      mpfr_set_zero(r.Get(), 1);
    }
    return r;
  }
};

inline int RefVerdict(int stored, const Ref40& Z, const Ref40& Param) {
  const int c = mpfr_cmp(Param.Get(), Z.Get());
  if (c > 0) return 0;
  if (c == 0) return 2;
  return stored == 2 ? 2 : 1;
}

class RefGenerator {
 public:
  explicit RefGenerator(uint32_t seed) : state_(seed) {}
  Ref40 Draw() {
    state_ = (state_ * 134775813u + 1u) % 4294967296u;
    Ref40 r;
    mpfr_set_ui(r.Get(), static_cast<unsigned long>(state_), MPFR_RNDN);
    mpfr_div_2ui(r.Get(), r.Get(), 32, MPFR_RNDN);
    return r;
  }

 private:
  uint64_t state_;
};

// One point: the draws, X, Y and the chain of tests, stopping at the first 0.
// `trace` (optional) receives the values the tests compared.
inline int RefPointVerdict(RefArith& m, RefGenerator& gen, const RefInputs& in, RefPoint& p,
                           RefTrace* trace = nullptr) {
  const Ref40 Xc(in.Xc), Yc(in.Yc), Rc(in.Rc), a(in.a);
  const Ref40 c15(1.5), c075(0.75), c2(2), c3(3);
  const Ref40 s3 = m.Sqrt(c3);
  const Ref40 r1 = gen.Draw();
  const Ref40 X = m.Sub(m.Add(m.Mul(m.Mul(r1, c15, "r1 * 1.5"), a, "x run"), Xc, "x + Xc"),
                        m.Mul(a, c075), "x - a * 0.75");
  const Ref40 r2 = gen.Draw();
  const Ref40 Y = m.Add(m.Div(m.Mul(m.Mul(r2, a, "r2 * a"), s3, "y rise"), c2), Yc, "y + Yc");
  p.X = X.ToDouble();
  p.Y = Y.ToDouble();
  if (trace) {
    trace->X = p.X;
    trace->Y = p.Y;
  }
  int flag = RefVerdict(0, RefArith::Neg(Yc), RefArith::Neg(Y));
  if (flag == 0) return 0;
  const Ref40 z_left =
      m.Add(m.Mul(s3, m.Add(m.Sub(X, Xc, "left dx"), m.Div(a, c2), "left run"), "left rise"), Yc,
            "left z");
  if (trace) trace->z_left = z_left.ToDouble();
  flag = RefVerdict(flag, z_left, Y);
  if (flag == 0) return 0;
  const Ref40 z_right =
      m.Add(m.Mul(RefArith::Neg(s3), m.Sub(m.Sub(X, Xc, "right dx"), m.Div(a, c2), "right run"),
                  "right rise"),
            Yc, "right z");
  if (trace) trace->z_right = z_right.ToDouble();
  flag = RefVerdict(flag, z_right, Y);
  if (flag == 0) return 0;
  const Ref40 dx = m.Sub(X, Xc, "circle dx"), dy = m.Sub(Y, Yc, "circle dy");
  // The x square first, whatever order the program's compiler would pick.
  const Ref40 dx2 = m.Mul(dx, dx, "x square");
  const Ref40 dy2 = m.Mul(dy, dy, "y square");
  const Ref40 dist = m.Sqrt(m.Add(dx2, dy2, "sum of squares"), "root");
  if (trace) trace->distance = dist.ToDouble();
  return RefVerdict(flag, dist, Rc);
}

// A whole run of `count` points from `seed`, up to the first overflow.
inline RefRun ReferenceClassify(const RefInputs& in, int count, uint32_t seed) {
  RefRun run;
  RefGenerator gen(seed);
  for (int k = 1; k <= count; ++k) {
    RefArith m;
    RefPoint p;
    p.Flag = RefPointVerdict(m, gen, in, p);
    if (m.Overflowed()) {
      run.overflow_at = k;
      run.overflow_steps = m.overflow_steps;
      break;
    }
    run.points.push_back(p);
  }
  return run;
}

}  // namespace tochki::test
