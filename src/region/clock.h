// The local time of day, to hundredths of a second, for seeding the
// generator. The one place in the region code that asks the system.
#pragma once

#include "region/random.h"

namespace tochki {

// CLOCK_REALTIME taken as local time; hundredths = nanoseconds / 10^7.
TimeOfDay ReadTimeOfDay();

}  // namespace tochki
