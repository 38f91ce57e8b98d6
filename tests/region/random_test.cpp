// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The generator: seeding from the time of day, the state sequence and the
// exact Real each draw yields.
#include "region/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tochki::test {
namespace {

TEST(RandomGenerator, SeedFromTimeOfDay) {
  struct Case {
    TimeOfDay t;
    uint32_t seed;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0},
      {{12, 34, 56, 78}, (uint32_t{56 * 256 + 78} << 16) | (12 * 256 + 34)},
      {{23, 59, 59, 99}, 0x3B63173Bu},
      {{0, 1, 0, 0}, 1},
      {{0, 0, 0, 1}, 0x10000u},
  };
  for (const Case& c : cases) EXPECT_EQ(SeedFromTime(c.t), c.seed) << c.t.hour << ":" << c.t.minute;
}

// States worked out apart from the code, with exact integers (python3, bc):
// from the frozen test clock's seed 0x384E0C22 = 944639010 (12:34:56.78),
//   944639010 * 134775813 + 1  = 127314490564265131
//                              = 29642714 * 2^32 + 3369583787    -> draw 1
//   3369583787 * 134775813 + 1 = 454138394364543832
//                              = 105737334 * 2^32 + 2868314968   -> draw 2
// and so on; from 0 the first draw is 1, from 0xFFFFFFFF it is
// 4294967295 * 134775813 + 1 = 134775812 * 2^32 + 4160191484. The value of
// draw k is its state / 2^32 exactly, written here as a hexadecimal double.
TEST(RandomGenerator, StateSequenceAndExactDraws) {
  struct Draw {
    uint32_t seed;
    int k;  // the k-th draw from the seed
    uint32_t state;
    double value;
  };
  const Draw draws[] = {
      {0x384E0C22u, 1, 3369583787u, 0x1.91af8956p-1},
      {0x384E0C22u, 2, 2868314968u, 0x1.55ee06bp-1},
      {0x384E0C22u, 3, 2404151481u, 0x1.1e98e172p-1},
      {0x384E0C22u, 4, 2221250462u, 0x1.08cb2f3cp-1},
      {0x384E0C22u, 5, 2769907223u, 0x1.4a32dc2ep-1},
      {0x384E0C22u, 6, 2130379380u, 0x1.fbec09dp-2},
      {0x384E0C22u, 1000, 3766066810u, 0x1.c0f33cf4p-1},
      {0x384E0C22u, 2000, 2337808850u, 0x1.16b043a4p-1},  // a run of 1000 points
      {0x384E0C22u, 5000, 1369248218u, 0x1.46744768p-2},
      {0u, 1, 1u, 0x1p-32},
      {0u, 2, 134775814u, 0x1.011080cp-5},
      {0u, 3, 3698175007u, 0x1.b8db583ep-1},
      {0xFFFFFFFFu, 1, 4160191484u, 0x1.efeef7f8p-1},
      {0xFFFFFFFFu, 2, 866343917u, 0x1.9d1adf68p-3},
  };
  for (const Draw& d : draws) {
    RandomGenerator gen(d.seed);
    for (int k = 1; k <= d.k; ++k) {
      const Real r = gen.Draw();
      // Every draw is its new state / 2^32, never negative.
      ASSERT_EQ(r.ToDouble(), std::ldexp(static_cast<double>(gen.RandSeed), -32)) << k;
      ASSERT_FALSE(r.Negative());
      if (k == d.k) {
        EXPECT_EQ(gen.RandSeed, d.state) << "draw " << k << " from " << d.seed;
        EXPECT_EQ(r.ToDouble(), d.value) << "draw " << k << " from " << d.seed;
      }
    }
  }
}

TEST(RandomGenerator, StateToRealAtTheEnds) {
  for (uint32_t s : {0u, 1u, 2u, 3u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
    const Real r = StateToReal(s);
    EXPECT_EQ(r.ToDouble(), std::ldexp(static_cast<double>(s), -32)) << s;
    EXPECT_EQ(r, Real::FromDouble(std::ldexp(static_cast<double>(s), -32))) << s;
  }
  EXPECT_TRUE(StateToReal(0).IsZero());
}

TEST(RandomGenerator, DrawIsZeroOnlyWhenTheStateIs) {
  // 649090867 * 134775813 + 1 = 0 (mod 2^32).
  RandomGenerator gen(649090867u);
  EXPECT_TRUE(gen.Draw().IsZero());
  EXPECT_EQ(gen.RandSeed, 0u);
  EXPECT_EQ(gen.Draw().ToDouble(), 0x1p-32);  // 0 * M + 1 = 1
}

}  // namespace
}  // namespace tochki::test
