// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// UTF-8 as the program reads it: well-formed sequences only, their
// shortest form, no surrogate (U+D800..U+DFFF), nothing above U+10FFFF.
// The keys typed (console/key_decoder), a name shown in a message
// (base/shown.h) and the width of a text the program lays out all read it
// here.
//
//   LeadOf(byte)              what a first byte starts: the sequence's
//                             length (0 for a byte that starts none), the
//                             code point's bits it carries, and the range
//                             the second byte must lie in (narrowed after
//                             E0, ED, F0 and F4, which is what keeps out
//                             the overlong forms, the surrogates and what
//                             lies above U+10FFFF)
//   IsContinuation(byte)      a byte 10xxxxxx: it never starts a character
//   SequenceLength(text, at)  the length of the well-formed character that
//                             starts at text[at] (1 for ASCII), 0 when none
//                             does (a byte that starts none, a wrong or a
//                             missing continuation byte)
//   Characters(text)          the characters of well-formed UTF-8 (the
//                             columns it takes where each is one wide):
//                             its bytes that are not continuation bytes
//   EncodedLength(cp)         the bytes of code point cp in UTF-8, 1 to 4
//   Append(cp, out)           appends cp in UTF-8 to out; the bytes added
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tochki::utf8 {

// The range of every continuation byte but a sequence's second.
inline constexpr uint8_t kContinuationLow = 0x80;
inline constexpr uint8_t kContinuationHigh = 0xBF;

struct Lead {
  size_t length = 0;               // of the whole sequence in bytes, 1 to 4; 0: starts none
  char32_t bits = 0;               // the code point's high bits that the lead byte holds
  uint8_t low = kContinuationLow;  // the second byte's range
  uint8_t high = kContinuationHigh;
};

constexpr Lead LeadOf(uint8_t byte) {
  if (byte < 0x80) return {1, byte};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu};
  if (byte >= 0xE0 && byte <= 0xEF) {
    return {3, byte & 0x0Fu, byte == 0xE0 ? uint8_t{0xA0} : kContinuationLow,
            byte == 0xED ? uint8_t{0x9F} : kContinuationHigh};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return {4, byte & 0x07u, byte == 0xF0 ? uint8_t{0x90} : kContinuationLow,
            byte == 0xF4 ? uint8_t{0x8F} : kContinuationHigh};
  }
  return {};  // a continuation byte, C0 and C1 (overlong), F5..FF (too high)
}

constexpr bool IsContinuation(char byte) {
  return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

constexpr size_t SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[at + k]); };
  const Lead lead = LeadOf(byte(0));
  if (lead.length <= 1) return lead.length;
  if (at + lead.length > text.size() || byte(1) < lead.low || byte(1) > lead.high) return 0;
  for (size_t k = 2; k < lead.length; ++k) {
    if (!IsContinuation(static_cast<char>(byte(k)))) return 0;
  }
  return lead.length;
}

constexpr size_t Characters(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// For a code point up to U+10FFFF that is not a surrogate.
constexpr int EncodedLength(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

inline int Append(char32_t cp, std::string& out) {
  const int n = EncodedLength(cp);
  if (n == 1) {
    out.push_back(static_cast<char>(cp));
    return 1;
  }
  // The lead byte: n ones, a zero, then the code point's top bits.
  static constexpr uint8_t kLeadMark[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  out.push_back(static_cast<char>(kLeadMark[n] | (cp >> (6 * (n - 1)))));
  for (int k = n - 2; k >= 0; --k) {
    out.push_back(static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F)));
  }
  return n;
}

}  // namespace tochki::utf8
