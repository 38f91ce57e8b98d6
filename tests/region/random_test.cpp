// The generator: seeding from the time of day, the state sequence and the
// exact Real each draw yields.
#include "region/random.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/clock.h"

namespace tochki {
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

TEST(RandomGenerator, StateSequenceAndExactDraws) {
  RandomGenerator gen(0x384E0C22u);
  uint64_t state = 0x384E0C22u;
  for (int k = 0; k < 5000; ++k) {
    state = (state * 134775813u + 1u) & 0xFFFFFFFFu;
    const Real r = gen.Draw();
    ASSERT_EQ(gen.RandSeed, state);
    ASSERT_EQ(r.ToDouble(), std::ldexp(static_cast<double>(state), -32)) << k;
    ASSERT_FALSE(r.Negative());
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

TEST(Clock, TimeOfDayInRange) {
  const TimeOfDay t = ReadTimeOfDay();
  EXPECT_GE(t.hour, 0);
  EXPECT_LE(t.hour, 23);
  EXPECT_GE(t.minute, 0);
  EXPECT_LE(t.minute, 59);
  EXPECT_GE(t.second, 0);
  EXPECT_LE(t.second, 60);
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LE(t.hundredths, 99);
}

}  // namespace
}  // namespace tochki
