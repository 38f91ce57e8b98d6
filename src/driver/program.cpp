#include "driver/program.h"

#include "console/stop.h"
#include "driver/dialogue.h"
#include "listing/display.h"
#include "region/classify.h"

namespace tochki {

void RunProgram(RunState& s, Console& con) {
  con.ClrScr();
  Dialogue(s, con);
  ClassificationPhase(s);  // seeded from the clock; writes nothing on the screen
  DisplayPhase(s, con);
  ExitProgram(0);
}

}  // namespace tochki
