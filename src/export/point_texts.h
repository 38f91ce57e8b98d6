// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The points' coordinates as text, each the shortest decimal that reads
// back as the same Real (real/shortest.h), worked out once for all the
// files of a run that write them: the CSV and the JSON record hold the
// same texts, and working them out is most of what writing either costs.
//
//   PointTexts texts(s);       the texts of points 1 to s.max (1000 at most)
//   texts.X(k), texts.Y(k)     point k's
//   texts.PutX(k, at)          point k's X written at `at`, which has room
//                              for kShortestMax bytes; where the text ends
//   texts.Size()               the bytes of all the texts together
//   SharedPointTexts           a run's one PointTexts, made by the first
//                              file that asks for it (RunRecord::point_texts)
//   PointTextsOf(run, own)     the run's shared texts, or, where it shares
//                              none, texts made into `own`
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "export/run_record.h"
#include "real/shortest.h"
#include "run/run_state.h"

namespace tochki {

class PointTexts {
 public:
  explicit PointTexts(const RunState& s);

  std::string_view X(uint32_t k) const { return Text(2 * k - 2); }
  std::string_view Y(uint32_t k) const { return Text(2 * k - 1); }
  char* PutX(uint32_t k, char* at) const { return Put(2 * k - 2, at); }
  char* PutY(uint32_t k, char* at) const { return Put(2 * k - 1, at); }
  size_t Size() const { return size_; }

 private:
  // Each text has a slot of kShortestMax bytes to itself, cleared before
  // the text is written into it, so a writer copies the whole slot (a copy
  // of fixed size, which the compiler makes a few moves, where one of the
  // text's length is a call of memcpy) and keeps the text's bytes of it:
  // what follows them is written over by the next piece, or never taken.
  using Slot = std::array<char, kShortestMax>;

  // The n-th text from 0 (X of point 1, Y of point 1, X of point 2, ...):
  // `value`'s, written into its slot; its text; written at `at`.
  void Add(uint32_t n, Real value);
  std::string_view Text(uint32_t n) const { return {slots_[n].data(), sizes_[n]}; }
  char* Put(uint32_t n, char* at) const {
    std::memcpy(at, slots_[n].data(), kShortestMax);
    return at + sizes_[n];
  }

  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<uint8_t[]> sizes_;  // each text's length, at most kShortestMax
  size_t size_ = 0;
};

class SharedPointTexts {
 public:
  const PointTexts& Of(const RunState& s) {
    if (!texts_) texts_.emplace(s);
    return *texts_;
  }

 private:
  std::optional<PointTexts> texts_;
};

const PointTexts& PointTextsOf(const RunRecord& run, std::optional<PointTexts>& own);

}  // namespace tochki
