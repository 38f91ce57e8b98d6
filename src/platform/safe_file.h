// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The output files of a run, written into what is there, never over it.
//
// A run names its files at start; OutputFiles::Add looks at each one then,
// before anything else is touched, and holds the descriptor its writing
// will need, so a limit on open files refuses it at start rather than at the
// end of the run:
//   - a symbolic link is followed (to any depth); what follows is about the
//     file it leads to, and the link itself stays;
//   - a regular file, or a name not yet taken, is written whole or not at
//     all: into a new file in the same folder (unnamed, O_TMPFILE, where the
//     file system has it, so nothing is left behind if the process is
//     killed; else a short temporary name, ".tochki-XXXXXX", so any legal
//     name can be written), then renamed over it. An existing file keeps its
//     permission bits and, where the process may set them, its owner and
//     group; one the process may not write is refused, as a shell's
//     redirection would refuse it;
//   - anything else (a device, a FIFO, one of the process's own descriptors
//     by /dev/stdout, /dev/fd/N or /proc/self/fd/N) is opened and written
//     directly, as a redirection would write it, never replaced;
//   - "-" is standard output, written directly (the caller decides whether
//     standard output is free for it).
//
// OutputFiles::Write, later, writes every file: the new regular files
// first, then all of them put in place one after the other with the signals
// that end the process held back (and SIGXFSZ ignored: a size limit is a
// write error, not a crash), so a signal never leaves one new file beside
// an old one of the same run; then the direct ones, with the signals free,
// since a FIFO or a pipe may take its time.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tochki {

struct FileResult {
  enum class Step { kNone, kFolder, kTarget, kCreate, kWrite, kRename };
  Step step = Step::kNone;  // where it failed; kNone: it did not
  int error = 0;            // the errno of the failure
  std::string folder{};     // for kFolder and kCreate: the folder meant
  bool Ok() const { return step == Step::kNone; }
};

// The folder a file name lies in: "." for a bare name, "/" for one in the
// root.
std::string FolderOf(const std::string& path);

// The two names lead to one entry of one folder (links followed), so the
// file written second would replace the first. Two names of one file by a
// hard link are not: each rename replaces its own entry. "-" twice is one.
bool SameEntry(const std::string& a, const std::string& b);

// Standard output is open and is not a terminal, so it can take a file.
bool StandardOutputTakesAFile();

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Looks at `path` and makes ready to write it; a refusal says why, and
  // the file is then not kept.
  FileResult Add(const std::string& path);
  size_t Count() const { return files_.size(); }

  // Writes texts[k] into the k-th file added (texts.size() == Count());
  // gives each file's result. Once only.
  std::vector<FileResult> Write(const std::vector<std::string_view>& texts);

 private:
  enum class Kind {
    kReplace,  // a regular file or a new name: a new file renamed over it
    kDirect,   // opened at start, written where it is
    kStdout,   // standard output itself
  };
  struct File {
    Kind kind = Kind::kReplace;
    std::string target;  // kReplace: the name replaced, links followed
    int fd = -1;         // kReplace: the unnamed file, or a descriptor held in reserve
    bool unnamed = false;
    std::string temp{};  // kReplace: the new file's name, once it has one
  };

  FileResult Prepare(File& f);
  FileResult WriteNew(File& f, std::string_view text);
  FileResult PutInPlace(File& f);
  static FileResult WriteDirect(File& f, std::string_view text);

  std::vector<File> files_;
};

}  // namespace tochki
