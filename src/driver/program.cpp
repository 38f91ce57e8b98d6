#include "driver/program.h"

#include "console/stop.h"
#include "driver/dialogue.h"

namespace tochki {

void RunProgram(RunState& s, Console& con) {
  con.ClrScr();
  Dialogue(s, con);
  // The classification phase and the display and listing phase come here.
  ExitProgram(0);
}

}  // namespace tochki
