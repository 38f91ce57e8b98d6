// SPDX-License-Identifier: MIT
// Files written whole or not at all.
//
// CheckWritable, at start: the file's folder exists and takes a new file
// (tried by making a temporary file there and removing it again, so the
// answer holds for root and for read-only mounts too), and the name is not
// that of a folder.
//
// WriteWholeFile, later: the text goes into a new temporary file beside the
// target (".NAME.XXXXXX" in the same folder), which is then renamed over the
// target. The target therefore shows its old content or the whole new one,
// never a part: a write error (a full disk, a file size limit) removes the
// temporary file and leaves the target as it was. The signals that end the
// process are held back while the file is written and renamed, and SIGXFSZ
// is ignored then (a size limit is a write error, not a crash), so a signal
// arriving meanwhile takes effect once the file is in place.
#pragma once

#include <string>
#include <string_view>

namespace tochki {

struct FileResult {
  enum class Step { kNone, kFolder, kTarget, kCreate, kWrite, kRename };
  Step step = Step::kNone;  // where it failed; kNone: it did not
  int error = 0;            // the errno of the failure
  bool Ok() const { return step == Step::kNone; }
};

// The folder a file name lies in: "." for a bare name, "/" for one in the
// root.
std::string FolderOf(const std::string& path);

FileResult CheckWritable(const std::string& path);

// The two names are one entry of one folder, so the file written second
// would replace the first. (Two names of one file by a link are not: each
// rename replaces its own entry.)
bool SameEntry(const std::string& a, const std::string& b);
FileResult WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace tochki
