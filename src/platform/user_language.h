// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The user's language for the program's messages (platform/messages.h): the
// locale's messages and character set, and where the translations are.
#pragma once

namespace tochki {

// Takes LC_MESSAGES and LC_CTYPE from the environment (LC_ALL, LC_*, LANG),
// nothing else: numbers the program writes or reads never follow the
// locale. Binds the text domain "tochki" to the first directory of these
// that exists:
//   <directory of the binary>/../share/locale   an installed binary, under
//                                               whatever prefix it went
//   <directory of the binary>/locale            the build tree
//   `installed_dir`                             the configured prefix's
void UseUserLanguage(const char* installed_dir);

}  // namespace tochki
