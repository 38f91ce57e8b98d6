// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "base/site.h"

namespace tochki {

namespace {
uint32_t Fnv1a(uint32_t h, uint8_t byte) {
  return (h ^ byte) * 16777619u;
}
uint32_t Fnv1aWord(uint32_t h, uint32_t w) {
  // Shifts take the low byte first, so the hash is the same whatever the host's byte order.
  for (int k = 0; k < 4; ++k) h = Fnv1a(h, static_cast<uint8_t>(w >> (8 * k)));
  return h;
}
}  // namespace

Location LocationOf(const Site& site) {
  const char* base = site.file;
  // Ends past the last slash: "src/base/stop.cpp" leaves "stop.cpp", and a name without one is
  // hashed whole.
  for (const char* p = site.file; *p; ++p)
    if (*p == '/') base = p + 1;
  uint32_t h = 2166136261u;
  for (const char* p = base; *p; ++p) h = Fnv1a(h, static_cast<uint8_t>(*p));
  h = Fnv1aWord(h, site.line);
  h = Fnv1aWord(h, site.column);
  // A hash of 0x1A2B3C4D gives segment 1A2B, offset 3C4D.
  return Location{static_cast<uint16_t>(h >> 16), static_cast<uint16_t>(h & 0xFFFF)};
}

}  // namespace tochki
