// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// tochki: the entry point of the program users get. The program's entry
// (driver/entry.h) with this build's version and the folder its
// translations are installed in, and nothing done once the terminal is
// started: the tests' build has an entry of its own, with the hooks its
// tests use (tests/e2e/hooked/main.cpp).
#include "driver/entry.h"

int main(int argc, char** argv) {
  return tochki::RunProgram(argc, argv, {TOCHKI_VERSION, TOCHKI_LOCALEDIR, nullptr});
}
