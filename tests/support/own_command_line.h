// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The running test binary's own arguments, for the tests that start
// themselves again in another role (a shell, a starter of the program).
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace tochki::test {

inline std::vector<std::string> OwnCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string a;
  while (std::getline(in, a, '\0')) args.push_back(a);
  return args;
}

}  // namespace tochki::test
