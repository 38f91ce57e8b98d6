// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// How looking at, making ready or writing one output file went.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace tochki {

struct FileResult {
  // kSameFile: the file is one already named (same_as).
  enum class Step { kNone, kFolder, kTarget, kCreate, kWrite, kRename, kSameFile };
  static constexpr size_t kStandardOutput = SIZE_MAX;
  Step step = Step::kNone;  // where it failed; kNone: it did not
  int error = 0;            // the errno of the failure
  std::string folder{};     // for kFolder and kCreate: the folder meant
  // kSameFile: the index of the file added before that is this one, or
  // kStandardOutput.
  size_t same_as = 0;
  bool Ok() const { return step == Step::kNone; }
};

// A failure at `step` with the errno `error` (and the folder meant, for
// kFolder and kCreate).
inline FileResult FileFailed(FileResult::Step step, int error, std::string folder = {}) {
  return FileResult{step, error, std::move(folder)};
}

}  // namespace tochki
