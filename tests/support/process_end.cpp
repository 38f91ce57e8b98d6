// SPDX-License-Identifier: MIT
// Every unit test binary ends a stopped run as the program does: the report
// on standard output, then the exit code (the death tests and the children
// of RunInChild look at both).
#include "platform/process_end.h"

namespace {

const bool kInstalled = [] {
  tochki::InstallProcessEnd();
  return true;
}();

}  // namespace
