// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Differential test of the Real arithmetic against MPFR at 40 bits, round to
// nearest: MPFR gives the exact result correctly rounded with an unbounded
// exponent, and the range rules are applied here (above the largest: 205,
// below the smallest positive: 0). Operands come from a TestFloat-style
// generator: boundary exponents and exponent pairs that aim at the overflow
// and underflow edges, crossed with significand bit patterns that produce
// ties, carries and cancellation, mixed with plain random ones.
//
// A million cases per operation, times LongFactor() (TOCHKI_LONG_TESTS).
// Midpoint results (the double result exactly halfway between two 40-bit
// numbers, the case the steps settle apart) come up tens of thousands of
// times per operation in the default run.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "real/real.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

long CaseCount() {
  return 1000000 * LongFactor();
}

bool Same(const Outcome& a, const Outcome& b) {
  return a.error == b.error && (a.error != 0 || a.value == b.value);
}

// The MPFR side: 40-bit numbers in, one correctly rounded result out.
class Reference {
 public:
  Reference() {
    for (mpfr_t* v : {&x_, &y_, &r_}) mpfr_init2(*v, 40);
    mpz_init(z_);
  }
  ~Reference() {
    for (mpfr_t* v : {&x_, &y_, &r_}) mpfr_clear(*v);
    mpz_clear(z_);
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  Outcome Apply(Binary op, Real x, Real y) {
    if (op == mpfr_div && y.IsZero()) return {Real(), 200};
    Set(x_, x);
    Set(y_, y);
    op(r_, x_, y_, MPFR_RNDN);
    return Result();
  }
  Outcome Root(Real x) {
    if (x.Negative()) return {Real(), 207};
    Set(x_, x);
    mpfr_sqrt(r_, x_, MPFR_RNDN);
    return Result();
  }
  // Conversions: a double or an integer rounded to 40 bits.
  Outcome FromDouble(double d) {
    mpfr_set_d(r_, d, MPFR_RNDN);
    return Result();
  }
  Outcome FromInt(int64_t v) {
    mpz_set_si(z_, static_cast<long>(v));
    mpfr_set_z(r_, z_, MPFR_RNDN);
    return Result();
  }
  double ToDouble(Real x) {
    Set(x_, x);
    return mpfr_get_d(x_, MPFR_RNDN);
  }

  static void Set(mpfr_t v, Real r) {
    if (r.IsZero()) {
      mpfr_set_zero(v, 1);
      return;
    }
    mpfr_set_ui_2exp(v, r.Significand(), r.BiasedExponent() - kScale, MPFR_RNDN);
    if (r.Negative()) mpfr_neg(v, v, MPFR_RNDN);
  }

 private:
  Outcome Result() {
    const Read r = FromMpfr(r_);
    return r.ok ? Outcome{r.value, 0} : Outcome{Real(), 205};
  }

  mpfr_t x_, y_, r_;
  mpz_t z_;
};

// Operands weighted toward the cases where rounding goes wrong.
class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  uint64_t Bits(int n) { return n <= 0 ? 0 : rng_() >> (64 - n); }
  int Uniform(int lo, int hi) { return lo + static_cast<int>(rng_() % (hi - lo + 1)); }
  bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }

  uint64_t Significand() {
    constexpr uint64_t kHidden = Real::kHidden, kAll = (uint64_t{1} << 40) - 1;
    switch (rng_() % 8) {
      case 0: {  // the ends of the binade and one bit off them
        const uint64_t k = uint64_t{1} << Uniform(0, 38);
        const uint64_t edges[] = {kHidden, kHidden + 1, kAll, kAll - 1, kHidden + k, kAll - k};
        return edges[rng_() % 6];
      }
      case 1: {  // runs of ones and zeros
        uint64_t s = Chance(50) ? kAll : kHidden;
        for (int n = Uniform(1, 4); n > 0; --n) {
          const int a = Uniform(0, 38), b = Uniform(a, 39);
          s ^= ((uint64_t{1} << b) - 1) & ~((uint64_t{1} << a) - 1);
        }
        return s | kHidden;
      }
      case 2: {  // few significant bits: exact products, ties in wider ones
        const int k = Uniform(0, 26);
        return kHidden | (Bits(k) << (39 - k));
      }
      case 3:  // a random head over a tail of the form 100..0 or 011..1
      {
        const int t = Uniform(1, 20);
        const uint64_t tail = Chance(50) ? uint64_t{1} << (t - 1) : (uint64_t{1} << (t - 1)) - 1;
        return ((kHidden | Bits(39)) & ~((uint64_t{1} << t) - 1)) | tail;
      }
      case 4:  // only low bits set: long borrows in subtraction
        return kHidden | Bits(Uniform(0, 14));
      default:
        return kHidden | Bits(39);
    }
  }

  int Exponent() {
    static constexpr int kEdges[] = {1,   2,   3,   4,   40,  41,  42,  64,  126, 127, 128, 129,
                                     130, 131, 168, 213, 214, 215, 216, 252, 253, 254, 255};
    if (Chance(40)) return kEdges[rng_() % std::size(kEdges)];
    return Uniform(1, 255);
  }

  Real Make(int exponent, bool negative) {
    if (Chance(1)) return Real();
    return Real::FromParts(negative, exponent, Significand());
  }
  Real Any() { return Make(Exponent(), Chance(50)); }

  // An exponent `target` +- 2 when that lies in range, else any exponent.
  int Near(int target) {
    const int e = target + Uniform(-2, 2);
    return e >= 1 && e <= 255 ? e : Exponent();
  }

  std::mt19937_64& Rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

struct Case {
  Real x, y;
};

Case AddPair(Generator& g) {
  const Real x = g.Any();
  int ey;
  switch (g.Rng()() % 4) {
    case 0:  // close exponents: cancellation and carries
      ey = x.BiasedExponent() + g.Uniform(-3, 3);
      break;
    case 1:  // the operand just reaching the round and sticky bits
      ey = x.BiasedExponent() - g.Uniform(38, 43);
      break;
    case 2:
      ey = x.BiasedExponent() + g.Uniform(-66, 66);
      break;
    default:
      ey = g.Exponent();
  }
  if (ey < 1 || ey > 255) ey = g.Exponent();
  return {x, g.Make(ey, g.Chance(50))};
}

// An exponent for y that puts x * y at the top, the bottom or the middle of
// the range.
int MulExponent(Generator& g, int ex) {
  switch (g.Rng()() % 3) {
    case 0:
      return g.Near(384 - ex);
    case 1:
      return g.Near(130 - ex);
    default:
      return g.Rng()() % 2 ? g.Near(258 - ex) : g.Exponent();
  }
}

// The product's 39 bits below the 40 kept ones (when it is 79 bits wide) set
// to a chosen pattern: a tie, a tie with one far sticky bit, exactly 0, ...
// With x odd, y = 2^39 + the pattern times the inverse of x modulo 2^39.
Case HardProduct(Generator& g) {
  const uint64_t a = Real::kHidden | g.Bits(39) | 1;
  uint64_t inv = a;  // Newton's iteration: the inverse of a modulo 2^64
  for (int k = 0; k < 6; ++k) inv *= 2 - a * inv;
  const uint64_t half = uint64_t{1} << 38, one = uint64_t{1} << g.Uniform(0, 37);
  const uint64_t patterns[] = {half, half + one, half - one, 0, one, 2 * half - 1, half - 1};
  const uint64_t low = patterns[g.Rng()() % std::size(patterns)];
  const uint64_t b = Real::kHidden | ((low * inv) & (Real::kHidden - 1));
  const int ex = g.Exponent();
  return {Real::FromParts(g.Chance(50), ex, a),
          Real::FromParts(g.Chance(50), MulExponent(g, ex), b)};
}

Case MulPair(Generator& g) {
  if (g.Chance(10)) return HardProduct(g);
  const Real x = g.Any();
  return {x, g.Make(MulExponent(g, x.BiasedExponent()), g.Chance(50))};
}

// a / b within about 2^-80 of a 41-bit midpoint: a * 2^41 = M * b + e for a
// small e, so the 53-bit quotient lands right on the midpoint.
Case HardQuotient(Generator& g) {
  for (;;) {
    const uint64_t b = Real::kHidden | g.Bits(39) | 1;
    const int64_t e = g.Uniform(1, 3) * (g.Chance(50) ? 1 : -1);
    // a = e * 2^-41 mod b, by the inverse of 2 mod b (b odd).
    u128 a = static_cast<u128>(e < 0 ? b - static_cast<uint64_t>(-e) : static_cast<uint64_t>(e));
    for (int k = 0; k < 41; ++k) a = (a & 1) ? (a + b) >> 1 : a >> 1;
    if (a < Real::kHidden) continue;
    const u128 num = e > 0 ? (a << 41) - static_cast<u128>(e) : (a << 41) + static_cast<u128>(-e);
    const u128 m = num / b;
    if ((m & 1) == 0) continue;
    const int ex = g.Exponent(), ey = g.Near(ex);
    return {Real::FromParts(g.Chance(50), ex, static_cast<uint64_t>(a)),
            Real::FromParts(g.Chance(50), ey, b)};
  }
}

Case DivPair(Generator& g) {
  if (g.Chance(10)) return HardQuotient(g);
  const Real x = g.Any();
  const int ex = x.BiasedExponent();
  int ey;
  switch (g.Rng()() % 3) {
    case 0:  // quotient at the top of the range
      ey = g.Near(ex - 127);
      break;
    case 1:  // quotient at the bottom of the range
      ey = g.Near(ex + 128);
      break;
    default:
      ey = g.Exponent();
  }
  return {x, g.Make(ey, g.Chance(50))};
}

Case SqrtCase(Generator& g) {
  if (g.Chance(20)) {  // exact squares of roots with at most 20 bits
    const uint64_t r = (uint64_t{1} << 19) | g.Bits(19);
    const Real x = FromExact(false, 2 * g.Uniform(-84, 43), static_cast<u128>(r) * r).value;
    return {x, Real()};
  }
  return {g.Make(g.Exponent(), g.Chance(10)), Real()};
}

// One operation, its operands and its two sides: the Real's step and MPFR.
struct Operation {
  const char* name;
  uint64_t seed;
  Case (*make)(Generator&);
  Outcome (*mine)(Case);
  Outcome (*theirs)(Reference&, Case);
  bool unary = false;
};
void PrintTo(const Operation& op, std::ostream* os) {
  *os << op.name;
}

// Runs the operation's cases; prints up to 20 failures in hex, returns the
// count.
long RunCases(const Operation& op) {
  Generator g(op.seed);
  Reference ref;
  long failures = 0;
  const long count = CaseCount();
  for (long n = 0; n < count; ++n) {
    const Case c = op.make(g);
    const Outcome got = op.mine(c), want = op.theirs(ref, c);
    if (Same(got, want)) continue;
    if (++failures <= 20) {
      std::printf("%s(%s%s%s): got %s, expected %s\n", op.name, Hex(c.x).c_str(),
                  op.unary ? "" : ", ", op.unary ? "" : Hex(c.y).c_str(), Hex(got).c_str(),
                  Hex(want).c_str());
    }
  }
  return failures;
}

const Operation kOperations[] = {
    {"Add", 1, AddPair, [](Case c) { return TryAdd(c.x, c.y); },
     [](Reference& r, Case c) { return r.Apply(mpfr_add, c.x, c.y); }},
    {"Sub", 2, AddPair, [](Case c) { return TrySub(c.x, c.y); },
     [](Reference& r, Case c) { return r.Apply(mpfr_sub, c.x, c.y); }},
    {"Mul", 3, MulPair, [](Case c) { return TryMul(c.x, c.y); },
     [](Reference& r, Case c) { return r.Apply(mpfr_mul, c.x, c.y); }},
    {"Div", 4, DivPair, [](Case c) { return TryDiv(c.x, c.y); },
     [](Reference& r, Case c) { return r.Apply(mpfr_div, c.x, c.y); }},
    {"Sqrt", 5, SqrtCase, [](Case c) { return TrySqrt(c.x); },
     [](Reference& r, Case c) { return r.Root(c.x); }, true},
};

class RealMpfrOperation : public ::testing::TestWithParam<Operation> {};

TEST_P(RealMpfrOperation, MatchesMpfr) {
  EXPECT_EQ(0, RunCases(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RealMpfr, RealMpfrOperation, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& op) {
                           return std::string(op.param.name);
                         });

// The operators that stop agree with the steps that report, where no stop
// is due, and no step yields a negative zero.
TEST(RealMpfrTest, OperatorsMatchSteps) {
  Generator g(6);
  auto check = [](const Outcome& step, auto&& op) {
    EXPECT_FALSE(step.value.IsZero() && step.value.Negative());
    if (step.error == 0) {
      EXPECT_EQ(op(), step.value) << Hex(step.value);
    }
  };
  for (int n = 0; n < 100000; ++n) {
    const Case a = AddPair(g), m = MulPair(g), d = DivPair(g), r = SqrtCase(g);
    check(TryAdd(a.x, a.y), [&] { return a.x + a.y; });
    check(TrySub(a.x, a.y), [&] { return a.x - a.y; });
    check(TryMul(m.x, m.y), [&] { return m.x * m.y; });
    check(TryDiv(d.x, d.y), [&] { return d.x / d.y; });
    check(TrySqrt(r.x), [&] { return Sqrt(r.x); });
  }
}

TEST(RealMpfrTest, Compare) {
  Generator g(8);
  mpfr_t a, b;
  mpfr_inits2(40, a, b, static_cast<mpfr_ptr>(nullptr));
  long failures = 0;
  for (long n = 0; n < CaseCount() / 4; ++n) {
    Case c = AddPair(g);
    if (g.Chance(10)) c.y = g.Chance(50) ? c.x : -c.x;
    Reference::Set(a, c.x);
    Reference::Set(b, c.y);
    const int want = mpfr_cmp(a, b), got = Compare(c.x, c.y);
    if ((got > 0) - (got < 0) != (want > 0) - (want < 0) && ++failures <= 20)
      std::printf("Compare(%s, %s): got %d, expected %d\n", Hex(c.x).c_str(), Hex(c.y).c_str(), got,
                  want);
  }
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  EXPECT_EQ(0, failures);
}

// Doubles over the whole double range, integers of every width.
TEST(RealMpfrTest, Conversions) {
  Generator g(7);
  Reference ref;
  long failures = 0;
  for (long n = 0; n < CaseCount() / 4; ++n) {
    const double d = std::bit_cast<double>(g.Rng()());
    if (!std::isfinite(d)) continue;
    const Outcome want = ref.FromDouble(d);
    if (want.error == 0 && !Same({Real::FromDouble(d), 0}, want) && ++failures <= 20)
      std::printf("FromDouble(%a): got %s, expected %s\n", d, Hex(Real::FromDouble(d)).c_str(),
                  Hex(want).c_str());

    const int64_t v = static_cast<int64_t>(g.Rng()()) >> g.Uniform(0, 63);
    if (!Same({Real::FromInt(v), 0}, ref.FromInt(v)) && ++failures <= 20)
      std::printf("FromInt(%lld): got %s, expected %s\n", static_cast<long long>(v),
                  Hex(Real::FromInt(v)).c_str(), Hex(ref.FromInt(v)).c_str());

    const Real x = g.Any();
    if ((x.ToDouble() != ref.ToDouble(x) || Real::FromDouble(x.ToDouble()) != x) &&
        ++failures <= 20)
      std::printf("ToDouble(%s): got %a, expected %a\n", Hex(x).c_str(), x.ToDouble(),
                  ref.ToDouble(x));
  }
  EXPECT_EQ(0, failures);
}

}  // namespace
}  // namespace tochki::test
