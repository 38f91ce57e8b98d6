#include "platform/process_end.h"

#include <unistd.h>

#include <cerrno>

#include "base/stop.h"

namespace tochki {

namespace {

// The report byte by byte: a failed write (closed or full standard output)
// loses the rest of the report, never the exit code.
void EndProcess(int code, const char* report, int length) {
  for (int k = 0; k < length; ++k) {
    ssize_t r;
    do {
      r = write(STDOUT_FILENO, report + k, 1);
    } while (r < 0 && errno == EINTR);
    if (r != 1) break;
  }
  _exit(code & 255);
}

}  // namespace

void InstallProcessEnd() {
  SetProcessEnd(&EndProcess);
}

}  // namespace tochki
