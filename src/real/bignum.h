// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Bignum: a small fixed-width unsigned integer for the exact decimal
// conversions (D x 10^k with D < 2^128 and |k| up to about 100 stays far
// below 2^640). Limbs are 64-bit, least significant first; `size_` counts the
// limbs in use (no leading zero limb), so the work of each step follows the
// length of the number, not the width. A step whose result would not fit the
// width is a caller's error; the operations that can grow a number report it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "real/real.h"

namespace tochki {

class Bignum {
 public:
  static constexpr int kLimbs = 10;
  static constexpr int kBits = kLimbs * 64;

  constexpr Bignum() = default;
  explicit constexpr Bignum(u128 v) {
    limb_[0] = static_cast<uint64_t>(v);
    limb_[1] = static_cast<uint64_t>(v >> 64);
    size_ = limb_[1] != 0 ? 2 : (limb_[0] != 0 ? 1 : 0);
  }

  constexpr bool IsZero() const { return size_ == 0; }
  constexpr int Size() const { return size_; }
  constexpr uint64_t Limb(int i) const { return i < size_ ? limb_[i] : 0; }

  // Number of significant bits (0 for 0).
  constexpr int BitLength() const {
    if (size_ == 0) return 0;
    return (size_ - 1) * 64 + 64 - std::countl_zero(limb_[size_ - 1]);
  }
  constexpr bool Bit(int i) const {
    if (i < 0 || i >= size_ * 64) return false;
    return (limb_[i / 64] >> (i % 64)) & 1;
  }
  // True when any of the bits below position `n` is set.
  constexpr bool AnyBitBelow(int n) const {
    int full = n / 64;
    for (int i = 0; i < full && i < size_; ++i)
      if (limb_[i] != 0) return true;
    if (full < size_ && n % 64 != 0) return (limb_[full] & ((uint64_t{1} << (n % 64)) - 1)) != 0;
    return false;
  }
  // The bits from position `lo` upward, at most 128 of them (a low part).
  constexpr u128 BitsFrom(int lo) const {
    u128 r = 0;
    for (int k = 0; k < 3; ++k) {
      int w = lo / 64 + k;
      if (w >= size_) break;
      int shift = k * 64 - lo % 64;  // where limb w lands in r
      u128 part = limb_[w];
      if (shift >= 0) {
        if (shift < 128) r |= part << shift;
      } else {
        r |= part >> -shift;
      }
    }
    return r;
  }

  // *this *= m. Returns false when the product does not fit the width.
  constexpr bool MulSmall(uint64_t m) {
    uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      u128 t = static_cast<u128>(limb_[i]) * m + carry;
      limb_[i] = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    if (carry != 0) {
      if (size_ == kLimbs) return false;
      limb_[size_++] = carry;
    }
    Trim();
    return true;
  }

  // *this /= d (d > 0); returns the remainder.
  constexpr uint64_t DivSmall(uint64_t d) {
    u128 rem = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      u128 cur = (rem << 64) | limb_[i];
      limb_[i] = static_cast<uint64_t>(cur / d);
      rem = cur % d;
    }
    Trim();
    return static_cast<uint64_t>(rem);
  }

  // *this <<= n. Returns false when bits would leave the width.
  constexpr bool ShiftLeft(int n) {
    if (size_ == 0 || n == 0) return true;
    if (BitLength() + n > kBits) return false;
    int words = n / 64, bits = n % 64;
    int new_size = size_ + words + 1;
    if (new_size > kLimbs) new_size = kLimbs;
    for (int i = new_size - 1; i >= 0; --i) {
      int src = i - words;
      uint64_t hi = src >= 0 && src < size_ ? limb_[src] : 0;
      uint64_t lo = src - 1 >= 0 && src - 1 < size_ ? limb_[src - 1] : 0;
      limb_[i] = bits == 0 ? hi : (hi << bits) | (lo >> (64 - bits));
    }
    size_ = new_size;
    Trim();
    return true;
  }

  // *this >>= n (bits shifted out are lost).
  constexpr void ShiftRight(int n) {
    int words = n / 64, bits = n % 64;
    if (words >= size_) {
      *this = Bignum();
      return;
    }
    int new_size = size_ - words;
    for (int i = 0; i < new_size; ++i) {
      uint64_t lo = limb_[i + words];
      uint64_t hi = i + words + 1 < size_ ? limb_[i + words + 1] : 0;
      limb_[i] = bits == 0 ? lo : (lo >> bits) | (hi << (64 - bits));
    }
    for (int i = new_size; i < size_; ++i) limb_[i] = 0;
    size_ = new_size;
    Trim();
  }

  // *this += b. Returns false on a carry out of the width.
  constexpr bool Add(const Bignum& b) {
    int n = size_ > b.size_ ? size_ : b.size_;
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      u128 t = static_cast<u128>(Limb(i)) + b.Limb(i) + carry;
      limb_[i] = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    size_ = n;
    if (carry != 0) {
      if (size_ == kLimbs) return false;
      limb_[size_++] = carry;
    }
    return true;
  }

  // *this -= b; requires *this >= b.
  constexpr void Sub(const Bignum& b) {
    uint64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      uint64_t bi = b.Limb(i);
      uint64_t d = limb_[i] - bi - borrow;
      borrow = (limb_[i] < bi || (limb_[i] == bi && borrow)) ? 1 : 0;
      limb_[i] = d;
    }
    Trim();
  }

  // Schoolbook product; `ok` is false when it does not fit the width.
  static constexpr Bignum Mul(const Bignum& a, const Bignum& b, bool* ok) {
    Bignum r;
    *ok = true;
    if (a.IsZero() || b.IsZero()) return r;
    if (a.size_ + b.size_ - 1 > kLimbs) {
      *ok = false;
      return r;
    }
    for (int i = 0; i < a.size_; ++i) {
      uint64_t carry = 0;
      for (int j = 0; j < b.size_; ++j) {
        u128 t = static_cast<u128>(a.limb_[i]) * b.limb_[j] + r.limb_[i + j] + carry;
        r.limb_[i + j] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
      }
      int top = i + b.size_;
      if (top < kLimbs) {
        r.limb_[top] = carry;
      } else if (carry != 0) {
        *ok = false;
      }
    }
    r.size_ = a.size_ + b.size_ < kLimbs ? a.size_ + b.size_ : kLimbs;
    r.Trim();
    return r;
  }

  friend constexpr int Compare(const Bignum& a, const Bignum& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i)
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    return 0;
  }

 private:
  constexpr void Trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }

  std::array<uint64_t, kLimbs> limb_{};
  int size_ = 0;
};

}  // namespace tochki
