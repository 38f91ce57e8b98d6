// SPDX-License-Identifier: MIT
#include "driver/program.h"

#include "base/stop.h"
#include "driver/dialogue.h"
#include "listing/display.h"
#include "platform/clock.h"
#include "region/classify.h"
#include "region/random.h"

namespace tochki {

void RunProgram(RunState& s, Console& con) {
  con.ClrScr();
  Dialogue(s, con);
  // Seeded from the time of day as the phase begins; writes nothing on the screen.
  Classify(s, SeedFromTime(ReadTimeOfDay()));
  DisplayPhase(s, con);
  ExitProgram(0);
}

}  // namespace tochki
