// SPDX-License-Identifier: MIT
// The local time of day, to hundredths of a second, for seeding the
// generator.
#pragma once

#include "base/time_of_day.h"

namespace tochki {

// CLOCK_REALTIME taken as local time; hundredths = nanoseconds / 10^7.
TimeOfDay ReadTimeOfDay();

}  // namespace tochki
