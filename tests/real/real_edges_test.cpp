// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Edge cases of the Real arithmetic, with results worked out by hand: ties
// to even, carries into a new binade, the ends of the range, cancellation,
// conversions and the 6-byte pattern. (The steps that would stop the run
// are checked through the non-stopping Try* forms; real_stop_test.cpp runs
// the stop itself.)
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "real/real.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

// Feeds tables of operands to the reporting steps, the conversions, the comparison and the byte
// form, and compares each result with the one written in the row. A Real is built from a biased
// exponent e and a 40-bit significand s, worth s * 2^(e - 168); kMin and kMax are the ends of s,
// whose top bit is set. An expected Outcome pairs a value with an error number, 0 when the step
// succeeds. The binary operations share CheckAll, the other tests loop over their own tables, and
// the tests share nothing but constants, so their order does not matter.
constexpr uint64_t kMin = uint64_t{1} << 39, kMax = (uint64_t{1} << 40) - 1;

// The callers keep e within 1 to 0xFF and sig within kMin to kMax. For example, P(0x81, kMin) is
// 2^39 * 2^(129 - 168) = 1, and adding 1 to e doubles the value.
Real P(int e, uint64_t sig) {
  return Real::FromParts(false, e, sig);
}
Real N(int e, uint64_t sig) {
  return Real::FromParts(true, e, sig);
}
// mag * 2^exp2 for a mag of at most 40 bits: exact.
Real Exact(uint64_t mag, int exp2) {
  // Unlike P, this takes a mag without its top bit set, such as 13367. Only the value is kept and
  // the error number is dropped, so the arguments must give a number in range.
  return FromExact(false, exp2, mag).value;
}

const Real kOne = P(0x81, kMin), kTwo = P(0x82, kMin), kHalf = P(0x80, kMin);
// The largest is kMax * 2^87 = 2^127 - 2^87, and the smallest positive is kMin * 2^-167 = 2^-128.
const Real kLargest = Real::Largest(), kSmallest = Real::SmallestPositive();

Outcome Ok(Real r) {
  return {r, 0};
}
// The value slot holds a zero Real. The codes used are 205 for a result past the largest, 200 for
// a zero divisor and 207 for the root of a negative number.
Outcome Stop(int code) {
  return {Real(), code};
}

struct BinaryCase {
  const char* what;
  Real x, y;
  Outcome want;
};

void CheckAll(const char* op, Outcome (*step)(Real, Real),
              std::initializer_list<BinaryCase> cases) {
  for (const BinaryCase& c : cases) {
    const Outcome got = step(c.x, c.y);
    // Comparing the hex text covers value and error number in one check and makes a failure show
    // the exact bits.
    EXPECT_EQ(Hex(c.want), Hex(got)) << op << ": " << c.what;
    // A zero result must carry no sign, whatever the signs of the operands were.
    EXPECT_FALSE(got.value.IsZero() && got.value.Negative()) << op << ": " << c.what;
  }
}

// At the top of the range one unit is 2^87, so P(0xFF - 40, kMin) = 2^86 is half a unit. Added to
// the largest it ties between the odd kMax and 2^40 units; even wins, the result is 2^127, and the
// step reports 205. Anything less than half a unit rounds back to the largest.
TEST(RealEdgesTest, Add) {
  const Real tiny = P(0x81 - 40, kMin);  // 2^-40: half a unit of 1's last place
  // Above 1 the unit is 2^-39, but just below 1 it is 2^-40. So 1 - 2^-40 is exact, while 1 -
  // 2^-41 ties between kMax and 2^40 of the smaller units and goes to the even one, which is 1.
  // Near the bottom, 2^-127 - (2^-128 + 2^-167) is exactly representable in 40 bits but falls
  // below 2^-128, so it becomes 0.
  CheckAll(
      "add", TryAdd,
      {
          {"tie, even stays", kOne, tiny, Ok(kOne)},
          {"tie, odd rounds up", P(0x81, kMin + 1), tiny, Ok(P(0x81, kMin + 2))},
          {"just above the tie", kOne, P(0x81 - 40, kMin + 1), Ok(P(0x81, kMin + 1))},
          {"far below: sticky only", kOne, kSmallest, Ok(kOne)},
          {"carry into a new binade", P(0x81, kMax), tiny, Ok(kTwo)},
          {"exact carry", P(0x81, kMax), P(0x81, kMax), Ok(P(0x82, kMax))},
          {"x + -x is +0", P(0x90, 0x8123456789), N(0x90, 0x8123456789), Ok(Real())},
          {"-x + x is +0", N(0x90, 0x8123456789), P(0x90, 0x8123456789), Ok(Real())},
          {"0 + 0", Real(), Real(), Ok(Real())},
          {"0 + -x", Real(), N(0x05, kMax), Ok(N(0x05, kMax))},
          {"borrow to the binade below, tie to even", kOne, N(0x81 - 41, kMin), Ok(kOne)},
          {"borrow, below the tie", kOne, N(0x81 - 41, kMin + 1), Ok(P(0x80, kMax))},
          {"exact borrow", kOne, N(0x81 - 40, kMin), Ok(P(0x80, kMax))},
          {"largest exactly", kLargest, Real(), Ok(kLargest)},
          {"largest + half a unit: tie rounds up past it", kLargest, P(0xFF - 40, kMin), Stop(205)},
          {"largest + just under half a unit", kLargest, P(0xFF - 41, kMax), Ok(kLargest)},
          {"largest + largest", kLargest, kLargest, Stop(205)},
          {"-largest + -largest", -kLargest, -kLargest, Stop(205)},
          {"cancellation to below the smallest", P(0x02, kMin), N(0x01, kMin + 1), Ok(Real())},
          {"difference exactly the smallest", P(0x02, kMin), N(0x01, kMin), Ok(kSmallest)},
          {"smallest - smallest", kSmallest, -kSmallest, Ok(Real())},
      });
}

TEST(RealEdgesTest, Sub) {
  // The first row uses negative operands, so a zero that kept the sign of x would fail in
  // CheckAll.
  CheckAll("sub", TrySub,
           {
               {"x - x is +0", N(0x30, kMax), N(0x30, kMax), Ok(Real())},
               {"0 - x", Real(), P(0x30, kMax), Ok(N(0x30, kMax))},
               {"largest - -largest", kLargest, -kLargest, Stop(205)},
               {"1 - 2^-41: tie to even", kOne, P(0x81 - 41, kMin), Ok(kOne)},
           });
}

// Rounding comes first, as if the exponent had no limit, and the range is tested on the rounded
// result. (2^41 - 1) * 2^-169 is 2^40 - 1/2 units of 2^-168; the tie goes up to 2^40 units, which
// is the smallest Real, so it survives. (2^41 - 3) * 2^-169 ties down to 2^40 - 2 units, still
// below 2^-128, and gives 0.
TEST(RealEdgesTest, Mul) {
  // 2^41 - 1 = 13367 * 164511353 and 2^41 - 3 = 3197 * 687839617: 41-bit
  // products exactly on a tie, whose even neighbour is above (2^40) and below
  // (2^40 - 2). 0xFFFFF4AFB0 * 0x800005A828 = 2^79 - 2^38 - 593024 lies just
  // below the tie between 2^40 - 1 and 2^40 units of 2^39.
  CheckAll("mul", TryMul,
           {
               {"largest * 1", kLargest, kOne, Ok(kLargest)},
               {"largest * (1 + 2^-39) rounds past it", kLargest, P(0x81, kMin + 1), Stop(205)},
               {"largest * 2", kLargest, kTwo, Stop(205)},
               {"tie at the top rounds up past the largest", Exact(13367, 43), Exact(164511353, 43),
                Stop(205)},
               {"tie at the top, to even downward: one below the largest", Exact(3197, 43),
                Exact(687839617, 43), Ok(P(0xFF, kMax - 1))},
               {"just below the top tie: the largest", P(0xFF, 0xFFFFF4AFB0), P(0x81, 0x800005A828),
                Ok(kLargest)},
               {"tie one binade lower: 2^126", Exact(13367, 43), Exact(164511353, 42),
                Ok(P(0xFF, kMin))},
               {"tie in the middle, to even upward", Exact(13367, 0), Exact(164511353, 0),
                Ok(Exact(uint64_t{1} << 40, 1))},
               {"tie in the middle, to even downward", Exact(3197, 0), Exact(687839617, 0),
                Ok(Exact(kMax - 1, 1))},
               {"(1 + 2^-39)^2: below the tie", P(0x81, kMin + 1), P(0x81, kMin + 1),
                Ok(P(0x81, kMin + 2))},
               {"smallest * 1/2 is 0", kSmallest, kHalf, Ok(Real())},
               {"exact, just below the smallest: 0", kSmallest, P(0x80, kMax), Ok(Real())},
               {"tie below the smallest rounds up to it", Exact(13367, -85), Exact(164511353, -84),
                Ok(kSmallest)},
               {"tie below the smallest, to even downward: 0", Exact(3197, -85),
                Exact(687839617, -84), Ok(Real())},
               {"just below the tie below the smallest: 0", P(0x01, 0xFFFFF4AFB0),
                P(0x80, 0x800005A828), Ok(Real())},
               {"the same product one binade up: the largest Real below 2^-127",
                P(0x02, 0xFFFFF4AFB0), P(0x80, 0x800005A828), Ok(P(0x01, kMax))},
               {"signs", N(0x81, kMin), P(0x82, kMin), Ok(N(0x82, kMin))},
               {"minus times minus", N(0x81, kMin), N(0x82, kMin), Ok(P(0x82, kMin))},
               {"0 * -x is +0", Real(), N(0x81, kMin), Ok(Real())},
               {"-x * 0 is +0", N(0xFF, kMax), Real(), Ok(Real())},
           });
}

TEST(RealEdgesTest, Div) {
  // For 1/3 the significand is 2^41 / 3 = 733007751850.67, rounded up to 0xAAAAAAAAAB. A zero
  // divisor gives 200 even when the dividend is 0. Dividing the largest, kMax * 2^87, by kMax *
  // 2^-40 cancels the significands and leaves exactly 2^127, one unit too far.
  CheckAll("div", TryDiv,
           {
               {"1/3", kOne, Real::FromInt(3), Ok(P(0x7F, 0xAAAAAAAAAB))},
               {"2/3", kTwo, Real::FromInt(3), Ok(P(0x80, 0xAAAAAAAAAB))},
               {"-1/10", -kOne, Real::FromInt(10), Ok(N(0x7D, 0xCCCCCCCCCD))},
               {"x/x", P(0x33, 0x9876543210), P(0x33, 0x9876543210), Ok(kOne)},
               {"x/0", kOne, Real(), Stop(200)},
               {"0/0", Real(), Real(), Stop(200)},
               {"0/-x is +0", Real(), N(0x81, kMin), Ok(Real())},
               {"largest / 1", kLargest, kOne, Ok(kLargest)},
               {"largest / (1 - 2^-40) is 2^127", kLargest, P(0x80, kMax), Stop(205)},
               {"largest / 1/2", kLargest, kHalf, Stop(205)},
               {"smallest / 2", kSmallest, kTwo, Ok(Real())},
               {"smallest / 1", kSmallest, kOne, Ok(kSmallest)},
               {"just above the smallest / (1 + 2^-39)", P(0x01, kMin + 1), P(0x81, kMin + 1),
                Ok(kSmallest)},
           });
}

// In the last row the operand is itself rounded: (2^40 - 1)^2 = 2^80 - 2^41 + 1 loses its final 1.
// The root of what remains lies about 2^-41 below 2^40 - 1 and rounds back to it.
TEST(RealEdgesTest, Sqrt) {
  struct {
    const char* what;
    Real x;
    Outcome want;
  } cases[] = {
      {"0", Real(), Ok(Real())},
      {"4", Real::FromInt(4), Ok(kTwo)},
      {"1/4", P(0x7F, kMin), Ok(kHalf)},
      {"2", kTwo, Ok(P(0x81, 0xB504F333FA))},
      {"smallest", kSmallest, Ok(P(0x81 - 64, kMin))},
      {"-1", -kOne, Stop(207)},
      {"-smallest", -kSmallest, Stop(207)},
      {"(2^40 - 1)^2 rounded", Exact(kMax, 0) * Exact(kMax, 0), Ok(Exact(kMax, 0))},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(c.want), Hex(TrySqrt(c.x))) << c.what;
}

// From 2^40 up to 2^41 the unit is 2, so 2^40 + 3 is 2^39 + 1.5 units and ties to the even 2^39 +
// 2. The maximum, 2^63 - 1, rounds up to 2^63, the magnitude of the minimum.
TEST(RealEdgesTest, FromInt) {
  struct {
    int64_t v;
    Real want;
  } cases[] = {
      {0, Real()},
      {1, kOne},
      {-1, -kOne},
      {(int64_t{1} << 40) - 1, Exact(kMax, 0)},
      {int64_t{1} << 40, Exact(kMin, 1)},
      {(int64_t{1} << 40) + 1, Exact(kMin, 1)},      // tie: even down
      {(int64_t{1} << 40) + 2, Exact(kMin + 1, 1)},  // exact
      {(int64_t{1} << 40) + 3, Exact(kMin + 2, 1)},  // tie: even up
      {-((int64_t{1} << 41) + 1), -Exact(kMin, 2)},  // below half
      {std::numeric_limits<int64_t>::min(), -Exact(kMin, 24)},
      {std::numeric_limits<int64_t>::max(), Exact(kMin, 24)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, Real::FromInt(c.v)) << c.v;
  // 2^64 - 1 has more than 40 one bits, so it carries into 2^64 = kMin * 2^25. The next value has
  // zeros in its low 24 bits and must stay exact.
  EXPECT_EQ(Exact(kMin, 25), Real::FromUint(std::numeric_limits<uint64_t>::max()));
  EXPECT_EQ(Exact(kMax, 24), Real::FromUint(kMax << 24));
}

// The compile-time constants are the Reals of the same value.
TEST(RealEdgesTest, Exactly) {
  // These are evaluated by the compiler, so a mismatch breaks the build instead of failing a run.
  static_assert(Real::Exactly(0) == Real());
  static_assert(Real::Exactly(3) == Real::FromParts(false, 130, uint64_t{3} << 38));
  static_assert(Real::Exactly(-0.75) == Real::FromParts(true, 128, uint64_t{3} << 38));
  static_assert(Real::Exactly(0x1.fffffffffep126) == Real::Largest());
  static_assert(Real::Exactly(0x1p-128) == Real::SmallestPositive());
  EXPECT_EQ(Real::Exactly(1.5), Real::FromDouble(1.5));
}

// Just below 2^-128 the rounding unit is 2^-168, and as in multiplication the range is tested
// after rounding. A double slightly under the smallest Real can therefore still become it, from
// the tie at 2^-128 - 2^-169 upward.
TEST(RealEdgesTest, Doubles) {
  struct {
    double d;
    Real want;
  } cases[] = {
      {0.0, Real()},
      {-0.0, Real()},
      {1.0, kOne},
      {-2.0, -kTwo},
      {0.1, P(0x7D, 0xCCCCCCCCCD)},
      {0x1.fffffffffep+126, kLargest},
      {0x1.fffffffffefffp+126, kLargest},  // just below the tie past the largest
      {0x1p-128, kSmallest},
      {0x1.fffffffffffp-129, kSmallest},  // 2^-128 - 2^-173: above the tie below it
      {0x1.ffffffffffp-129, kSmallest},   // 2^-128 - 2^-169: the tie, to even (2^40) up
      {0x1.fffffffffefffp-129, Real()},   // just below that tie
      {0x1.fffffffffep-129, Real()},      // (2^40 - 1) * 2^-168: exact, but below it
      {0x1p-129, Real()},
      {0x1p-1074, Real()},  // subnormal
      {1099511627777.0, Exact(kMin, 1)},
  };
  for (const auto& c : cases) {
    const Real got = Real::FromDouble(c.d);
    EXPECT_EQ(c.want, got) << c.d;
    EXPECT_FALSE(got.IsZero() && got.Negative()) << c.d;
  }
  // A double has 53 significant bits and a wider exponent range, so every Real converts without
  // rounding and exact equality is right here.
  EXPECT_EQ(0x1.fffffffffep+126, kLargest.ToDouble());
  EXPECT_EQ(-0x1p-128, (-kSmallest).ToDouble());
  EXPECT_EQ(0.0, Real().ToDouble());
  // 0.0 == -0.0 holds for doubles, so the equality above cannot see the sign.
  EXPECT_FALSE(std::signbit(Real().ToDouble()));
}

TEST(RealEdgesTest, Compare) {
  // The entries must stay strictly ascending with no equal neighbours, because the loop takes the
  // expected result from the indices: i = 3, j = 5 wants -1. Compare must return exactly -1, 0 or
  // 1, not just a number of the right sign.
  const Real order[] = {-kLargest, N(0xFF, kMin),     -kOne, -kSmallest,        Real(),
                        kSmallest, P(0x01, kMin + 1), kOne,  P(0x81, kMin + 1), kLargest};
  for (size_t i = 0; i < std::size(order); ++i)
    for (size_t j = 0; j < std::size(order); ++j)
      EXPECT_EQ((i > j) - (i < j), Compare(order[i], order[j])) << i << " vs " << j;
  EXPECT_EQ(0, Compare(Real(), -Real()));
  EXPECT_TRUE(kOne <= kOne && kOne >= kOne && !(kOne < kOne) && !(kOne > kOne));
}

TEST(RealEdgesTest, Bytes) {
  using Bytes = std::array<uint8_t, 6>;
  // Byte 0 is the exponent and bytes 1 to 5 hold the significand, lowest byte first. Its top bit
  // is known to be 1, so that place in byte 5 stores the sign: 0xCCCCCCCCCD ends in 0x4C when
  // positive, and 3, with top byte 0xC0, ends in 0x40.
  struct {
    Bytes bytes;
    Real value;
  } cases[] = {
      {{0x81, 0, 0, 0, 0, 0}, kOne},
      {{0x81, 0, 0, 0, 0, 0x80}, -kOne},
      {{0x82, 0, 0, 0, 0, 0x40}, Real::FromInt(3)},
      {{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, P(0x7D, 0xCCCCCCCCCD)},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, kLargest},
      {{0x01, 0, 0, 0, 0, 0}, kSmallest},
      {{0, 0, 0, 0, 0, 0}, Real()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, Real::FromBytes(c.bytes));
    EXPECT_EQ(c.bytes, c.value.ToBytes());
  }
  // Any pattern with exponent byte 0 is 0, and 0 writes back as all zeros.
  const Real zero = Real::FromBytes({0, 0x12, 0x34, 0x56, 0x78, 0x9A});
  EXPECT_TRUE(zero.IsZero());
  EXPECT_FALSE(zero.Negative());
  EXPECT_EQ((Bytes{}), zero.ToBytes());

  // The fixed seed gives the same patterns on every run.
  std::mt19937_64 rng(9);
  for (int n = 0; n < 10000; ++n) {
    Bytes b;
    for (auto& byte : b) byte = static_cast<uint8_t>(rng());
    // Patterns with exponent byte 0 all read as zero and do not come back unchanged, so they are
    // left out of the round trip.
    if (b[0] == 0) continue;
    EXPECT_EQ(b, Real::FromBytes(b).ToBytes());
  }
}

}  // namespace
}  // namespace tochki::test
