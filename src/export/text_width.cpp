// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/text_width.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "base/utf8.h"

namespace tochki {
namespace {

// DejaVu Sans's advance widths in its units, 2048 to the em (its hmtx
// table, read with fontTools from DejaVuSans.ttf 2.37).
constexpr double kUnitsPerEm = 2048;

// U+0020 to U+007E.
constexpr std::array<uint16_t, 95> kAscii = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};

// U+0400 to U+045F: the Cyrillic letters.
constexpr std::array<uint16_t, 96> kCyrillic = {
    1294, 1294, 1610, 1249, 1430, 1300, 604,  604,  604,  2240, 2140, 1610, 1454, 1532, 1248, 1540,
    1401, 1405, 1405, 1249, 1600, 1294, 2206, 1313, 1532, 1532, 1454, 1540, 1767, 1540, 1612, 1540,
    1235, 1430, 1251, 1248, 1763, 1403, 1590, 1404, 2190, 2240, 1705, 1807, 1405, 1430, 2211, 1423,
    1255, 1263, 1207, 1076, 1416, 1260, 1845, 1089, 1331, 1331, 1237, 1309, 1545, 1339, 1253, 1339,
    1300, 1126, 1193, 1212, 1751, 1212, 1394, 1210, 1874, 1929, 1447, 1617, 1207, 1124, 1724, 1232,
    1260, 1260, 1280, 1076, 1124, 1067, 569,  569,  569,  1848, 1840, 1335, 1237, 1331, 1212, 1339,
};

// The few other characters the pictures write: the typeset minus, the
// times sign, the ellipsis, the superscripts of a power of ten, dashes and
// quotes.
constexpr std::pair<char32_t, uint16_t> kOthers[] = {
    {0x00A0, 651}, {0x00AB, 1253}, {0x00B1, 1716}, {0x00B2, 821},  {0x00B3, 821},  {0x00B7, 651},
    {0x00B9, 821}, {0x00BB, 1253}, {0x00D7, 1716}, {0x2013, 1024}, {0x2014, 2048}, {0x2026, 2048},
    {0x2070, 821}, {0x2074, 821},  {0x2075, 821},  {0x2076, 821},  {0x2077, 821},  {0x2078, 821},
    {0x2079, 821}, {0x207B, 1081}, {0x2212, 1716},
};

// Any other character: wider than any letter of the font (its widest
// letter is 2240, Щ).
constexpr uint16_t kUnknown = 2300;

uint16_t Advance(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return kAscii[c - 0x20];
  if (c >= 0x400 && c <= 0x45F) return kCyrillic[c - 0x400];
  for (const auto& [code, advance] : kOthers) {
    if (code == c) return advance;
  }
  return kUnknown;
}

// The code point of the well-formed character of `length` bytes at `at`.
char32_t CodePoint(std::string_view text, size_t at, size_t length) {
  const auto lead = static_cast<uint8_t>(text[at]);
  if (length == 1) return lead;
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(text[at + k]) & 0x3F);
  return c;
}

}  // namespace

double TextWidth(std::string_view text, double font_size) {
  double units = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8::SequenceLength(text, at);
    if (length == 0) {
      units += kUnknown;
      ++at;
      continue;
    }
    units += Advance(CodePoint(text, at, length));
    at += length;
  }
  return units / kUnitsPerEm * font_size;
}

}  // namespace tochki
