// SPDX-License-Identifier: MIT
#include "base/cp866.h"

namespace tochki::cp866 {

int AppendUtf8(uint8_t byte, std::string& out) {
  char32_t cp = kToUnicode[byte];
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return 1;
  }
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return 2;
  }
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  return 3;
}

}  // namespace tochki::cp866
