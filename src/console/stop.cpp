#include "console/stop.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tochki {

namespace {
std::atomic<RestoreHook> restore_hook{nullptr};

void RunRestoreHook() {
  RestoreHook hook = restore_hook.exchange(nullptr);
  if (hook) hook();
}

char HexDigit(unsigned v) {
  return "0123456789ABCDEF"[v & 15];
}
}  // namespace

void SetRestoreHook(RestoreHook hook) {
  restore_hook.store(hook);
}

int FormatReport(int code, Location where, char* buf) {
  static constexpr char kHead[] = "Runtime error ";
  int n = 0;
  for (const char* p = kHead; *p; ++p) buf[n++] = *p;
  unsigned c = static_cast<unsigned>(code) & 255;
  buf[n++] = static_cast<char>('0' + c / 100);
  buf[n++] = static_cast<char>('0' + c / 10 % 10);
  buf[n++] = static_cast<char>('0' + c % 10);
  for (const char* p = " at "; *p; ++p) buf[n++] = *p;
  for (int s = 12; s >= 0; s -= 4) buf[n++] = HexDigit(where.segment >> s);
  buf[n++] = ':';
  for (int s = 12; s >= 0; s -= 4) buf[n++] = HexDigit(where.offset >> s);
  buf[n++] = '.';
  buf[n++] = '\r';
  buf[n++] = '\n';
  return n;
}

void ExitProgram(int code) {
  RunRestoreHook();
  _exit(code & 255);
}

void RuntimeStop(int code, Location where) {
  RunRestoreHook();
  char buf[40];
  int n = FormatReport(code, where, buf);
  // Byte by byte, as the report is specified; a failed write (closed or
  // full standard output) loses the rest of the report but not the exit code.
  for (int k = 0; k < n; ++k) {
    ssize_t r;
    do {
      r = write(STDOUT_FILENO, buf + k, 1);
    } while (r < 0 && errno == EINTR);
    if (r != 1) break;
  }
  _exit(code & 255);
}

}  // namespace tochki
