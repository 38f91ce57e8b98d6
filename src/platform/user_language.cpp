// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/user_language.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace tochki {
namespace {

// Sets the message and character locale from the environment, then points gettext at a catalogue
// directory found relative to the running binary, so a moved install tree keeps its translations.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory that holds the running binary, "" when it cannot be told.
std::string BinaryDirectory() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
  // counts as unknown.
  if (n <= 0 || n == static_cast<ssize_t>(sizeof path)) return "";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::string LocaleDirectory(const char* installed_dir) {
  std::string bin = BinaryDirectory();
  if (!bin.empty()) {
    for (const char* beside : {"/../share/locale", "/locale"}) {
      if (IsDirectory(bin + beside)) return bin + beside;
    }
  }
  // Returned without a check that it exists; gettext shows the untranslated messages when no
  // catalogue is found.
  return installed_dir;
}

}  // namespace

// An unavailable locale makes setlocale fail and leaves that category unchanged.
void UseUserLanguage(const char* installed_dir) {
  (void)std::setlocale(LC_MESSAGES, "");
  (void)std::setlocale(LC_CTYPE, "");
  (void)bindtextdomain("tochki", LocaleDirectory(installed_dir).c_str());
  (void)textdomain("tochki");
}

}  // namespace tochki
