// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Waits for a condition that another process brings about (a terminal put
// back, a child started): looked at every millisecond until it holds or the
// time runs out.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tochki::test {

// True as soon as cond() is; false once `timeout` has passed without it.
inline bool Eventually(const std::function<bool()>& cond,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tochki::test
