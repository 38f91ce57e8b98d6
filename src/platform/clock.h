// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The program's clocks: the local time of day, to hundredths of a second,
// for seeding the generator; the monotonic clock that the terminal's waits
// and the pacing of its frames are measured on; and the process's CPU time,
// which the pacing counts too (console/frame_pacing.h).
#pragma once

#include <cstdint>

#include "base/time_of_day.h"

namespace tochki {

// CLOCK_REALTIME taken as local time; hundredths = nanoseconds / 10^7.
TimeOfDay ReadTimeOfDay();

// CLOCK_MONOTONIC in microseconds. Async-signal-safe.
int64_t MonotonicUs();

// The CPU time the process has used, in microseconds.
int64_t ProcessCpuUs();

// A source of monotonic microseconds: MonotonicUs, or a test's own clock.
using MonotonicClock = int64_t (*)();

}  // namespace tochki
