// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The output files of a run, written into what is there, never over it.
//
// A run names its files at start; OutputFiles::Add looks at each one then,
// before anything else is touched, makes every decision about it, and holds
// the descriptors its writing will need, so a file that will be refused is
// refused before the dialogue, and a limit on open files refuses it at start
// rather than at the end of the run:
//   - the name is found as a shell's redirection finds it, every symbolic
//     link followed by the kernel (platform/file_target.h), the folder held
//     by a descriptor, so any path the kernel takes can be written;
//   - two names of one file (by device and inode: a second name, a hard
//     link, /dev/stdout) are refused, and so is a name of standard output
//     when standard output takes the listing;
//   - a new name, or a regular file that a rename loses nothing of
//     (platform/replace_rule.h), is written whole or not at all: into a new
//     file in the same folder (unnamed, O_TMPFILE, where the file system has
//     it, so nothing is left behind if the process is killed; else a short
//     temporary name, ".tochki-XXXXXX", so any legal name can be written),
//     given the old file's owner, group, mode, ACL and extended attributes,
//     then renamed over it (an unnamed file for a name still free is linked
//     to that name at once, with no rename);
//   - any other regular file (more than one hard link, an owner or an
//     attribute the new file cannot be given, a sticky folder, a mount
//     point) is written in place, as a shell's redirection writes it but
//     still whole or not at all as far as the system allows: the text is
//     complete first, the file's space reserved before any old byte is
//     touched (a full disk refuses then), then written and cut to length;
//     a file the process may not write is refused, as a redirection would
//     refuse it;
//   - anything else (a device, a FIFO, a socket) is opened and written
//     directly, as a redirection would write it, never replaced; and a
//     file the process was given open to write (standard error, 3>file),
//     by whatever name, is written through that descriptor where it
//     stands;
//   - "-" is standard output, written directly (the caller decides whether
//     standard output is free for it).
//
// OutputFiles::Write, later, writes every file, each with the text the
// caller gives for what it said the file was for, all the texts made before
// any file is touched: the new regular files first, then the ones written
// in place, then all new ones put in place one after the other with the
// signals that end the process held back (and SIGXFSZ ignored: a size limit
// is a write error, not a crash), so a signal never leaves one new file
// beside an old one of the same run; then the direct ones, with the signals
// free, since a FIFO or a pipe may take its time.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"
#include "platform/file_target.h"

namespace tochki {

// A file that could not be written: its name as it was added, and why.
struct FileFault {
  std::string path;
  FileResult result;
};

// Standard output is open and is not a terminal, so it can take a file.
bool StandardOutputTakesAFile();

class OutputFiles {
 public:
  OutputFiles();
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Standard output takes text of its own (the listing of a batch run): a
  // file added that is standard output's is refused as kSameFile. Before
  // the first Add.
  void StandardOutputIsWritten();

  // Looks at `path` and makes ready to write it, all but opening a device or
  // a FIFO (OpenDevices), keeping `what` (the caller's own name for what the
  // file is for) with it; a refusal says why, and the file is then not kept.
  FileResult Add(const std::string& path, size_t what);
  // Opens the devices, FIFOs and sockets among the files added, as a
  // redirection opens them (a FIFO waits here for its reader). The first
  // refusal, its file's index in `which`.
  FileResult OpenDevices(size_t& which);
  size_t Count() const { return files_.size(); }
  // A file added is standard output, by "-" or by another name of its file.
  bool HoldsStandardOutput() const;

  // Writes every file added, each with text_of(its `what`); gives the files
  // that could not be written, in the order added. Once only. The file that
  // goes where standard output goes ("-", /dev/stdout) is not written but
  // kept for WriteKept: a pipe's reader on the same terminal would print it
  // among the run's screens. Should the run end otherwise, the exit
  // sequence writes it after the terminal is put back (KeepForTheEnd).
  using TextOf = std::function<std::string(size_t what)>;
  std::vector<FileFault> Write(const TextOf& text_of);
  // Write kept a file for the end of the run.
  bool Keeps() const { return kept_ < files_.size(); }
  // Writes the file Write kept (once the run's screens are done and the
  // terminal put back); its fault, if it could not be written.
  std::vector<FileFault> WriteKept();

 private:
  enum class Kind {
    kReplace,  // a new file renamed over the name
    kInPlace,  // an existing regular file, written where it is
    kDirect,   // a device, a FIFO or a socket, opened at start, written where it is
    kStdout,   // standard output itself
  };
  struct File {
    std::string path;  // as added
    size_t what = 0;   // as added
    Kind kind = Kind::kReplace;
    FileTarget target;  // where the name leads, and the descriptors that hold it
    int fresh = -1;     // kReplace: the new file, or a descriptor held in reserve for it
    bool unnamed = false;
    std::string temp{};  // kReplace: the new file's name, once it has one
    int direct = -1;     // kDirect, kStdout: the descriptor written
  };

  // "-", or another name of standard output's file.
  bool GoesToStandardOutput(const File& f) const;
  FileResult SameAsBefore(const File& f) const;
  FileResult PrepareNew(File& f);
  FileResult WriteNew(File& f, std::string_view text);
  static FileResult WriteInPlace(File& f, std::string_view text);
  FileResult PutInPlace(File& f);
  static FileResult WriteDirect(File& f, std::string_view text);

  std::vector<File> files_;
  std::vector<int> given_;    // the descriptors open to write at start
  struct stat out_ {};        // standard output's file
  bool out_open_ = false;     // standard output is open
  bool out_written_ = false;  // and takes text of its own
  size_t kept_ = SIZE_MAX;    // the file Write kept for the end, if any
  std::string kept_text_;     // and its text
};

}  // namespace tochki
