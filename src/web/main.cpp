// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// tochki in the web page: the program's entry for the browser's platform
// (web/page_run.h), with this build's version.
#include "web/page_run.h"

int main(int argc, char** argv) {
  return tochki::RunInPage(argc, argv, TOCHKI_VERSION);
}
