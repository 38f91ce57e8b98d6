// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The points' coordinates as text, each the shortest decimal that reads
// back as the same Real (real/shortest.h), worked out once for all the
// files of a run that write them: the CSV and the JSON record hold the
// same texts, and working them out is most of what writing either costs.
//
//   PointTexts texts(s);       the texts of points 1 to s.max (1000 at most)
//   texts.X(k), texts.Y(k)     point k's
//   SharedPointTexts           a run's one PointTexts, made by the first
//                              file that asks for it (RunRecord::point_texts)
//   PointTextsOf(run, own)     the run's shared texts, or, where it shares
//                              none, texts made into `own`
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/run_record.h"
#include "run/run_state.h"

namespace tochki {

class PointTexts {
 public:
  explicit PointTexts(const RunState& s);

  std::string_view X(uint32_t k) const { return Text(2 * k - 1); }
  std::string_view Y(uint32_t k) const { return Text(2 * k); }

 private:
  // The n-th text: X of point 1, Y of point 1, X of point 2, ...
  std::string_view Text(uint32_t n) const {
    return std::string_view(chars_).substr(ends_[n - 1], ends_[n] - ends_[n - 1]);
  }

  std::string chars_;           // every text, one after the other
  std::vector<uint32_t> ends_;  // where each ends in chars_, after a leading 0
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
