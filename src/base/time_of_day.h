// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The local time of day to hundredths of a second: what the platform's clock
// reads and what the generator's seed is made from.
#pragma once

namespace tochki {

struct TimeOfDay {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int hundredths = 0;  // 0..99
};

}  // namespace tochki
