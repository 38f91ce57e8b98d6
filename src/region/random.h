// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The random generator: one 32-bit state, RandSeed, seeded from the time of
// day and advanced by a linear congruential step; each draw is a Real in
// [0, 1), a whole multiple of 2^-32.
#pragma once

#include <bit>
#include <cstdint>

#include "base/time_of_day.h"
#include "real/real.h"

namespace tochki {

// Low 16 bits hour*256 + minute, high 16 bits second*256 + hundredths.
constexpr uint32_t SeedFromTime(const TimeOfDay& t) {
  const uint32_t low = static_cast<uint32_t>(t.hour * 256 + t.minute) & 0xFFFF;
  const uint32_t high = static_cast<uint32_t>(t.second * 256 + t.hundredths) & 0xFFFF;
  return (high << 16) | low;
}

// The state as the Real state / 2^32, exactly (32 bits fit into 40).
constexpr Real StateToReal(uint32_t state) {
  if (state == 0) return Real();
  const int top = static_cast<int>(std::bit_width(state)) - 1;  // 0..31
  const uint64_t significand = uint64_t{state} << (39 - top);
  // value = significand * 2^(e - 168) = state * 2^-32  =>  e = 97 + top
  return Real::FromParts(false, 97 + top, significand);
}

class RandomGenerator {
 public:
  static constexpr uint32_t kMultiplier = 134775813;

  explicit constexpr RandomGenerator(uint32_t seed) : RandSeed(seed) {}

  // RandSeed := RandSeed * 134775813 + 1 (mod 2^32); the new state / 2^32.
  constexpr Real Draw() {
    RandSeed = RandSeed * kMultiplier + 1;
    return StateToReal(RandSeed);
  }

  uint32_t RandSeed;
};

}  // namespace tochki
