// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/process_end.h"
#include "platform/replace_rule.h"
#include "platform/signals.h"
#include "platform/write_all.h"

namespace tochki {

namespace {

// The unnamed file can be given a name through /proc/self/fd (linkat with
// AT_SYMLINK_FOLLOW, which needs no privilege, unlike AT_EMPTY_PATH).
bool CanNameUnnamedFiles() {
  return access("/proc/self/fd", X_OK) == 0;
}

// A new unnamed file in `folder`, with the permissions a new file gets; -1
// with errno EOPNOTSUPP where the file system or the kernel has none.
int OpenUnnamed(int folder) {
#ifdef O_TMPFILE
  if (CanNameUnnamedFiles()) {
    const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Old kernels take O_TMPFILE for a folder opened to write (EISDIR).
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
#endif
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
}

// A short name for a new file, so that the longest name the folder takes
// can still be written: ".tochki-" and six letters, new at each call.
std::string TemporaryName() {
  static unsigned long seed = 0;
  if (seed == 0) {
    timespec now{};
    (void)clock_gettime(CLOCK_REALTIME, &now);
    seed = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 16);
  }
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".tochki-XXXXXX";
  for (size_t k = name.size() - 6; k < name.size(); ++k) {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    name[k] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return name;
}

// A new, empty file by a temporary name in `folder`, its name in `temp`,
// with the permissions a new file gets (0666 less the umask, or the
// folder's default ACL). -1 on failure.
int CreateNamed(int folder, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed file `fd` the name `name` in `folder`, which must be
// free: EEXIST where an entry of that name stands.
bool LinkUnnamed(int fd, int folder, const std::string& name) {
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, from.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the unnamed file `fd` a new short name in `folder`.
bool NameUnnamed(int fd, int folder, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    if (LinkUnnamed(fd, folder, name)) {
      temp = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// Where a file is: two files are one when they are one entry (a new name
// twice in one folder) or one inode. A character device (a terminal,
// /dev/null) takes any number of writers.
bool SameTarget(const FileTarget& a, const FileTarget& b) {
  if (S_ISCHR(a.st.st_mode) || S_ISCHR(b.st.st_mode)) return false;
  const bool a_new = a.what == FileTarget::What::kNew;
  const bool b_new = b.what == FileTarget::What::kNew;
  return a_new == b_new && a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino &&
         (!a_new || a.name == b.name);
}

FileTarget StandardOutputTarget(const struct stat& st) {
  FileTarget t;
  t.what = FileTarget::What::kOther;
  t.st = st;
  return t;
}

// Closes the file written through `fd`, which is then -1: a failure to
// close is a write error, where nothing failed before.
void CloseWritten(int& fd, FileResult& result) {
  if (close(fd) != 0 && result.Ok()) result = FileFailed(FileResult::Step::kWrite, errno);
  fd = -1;
}

// Writes `text` into the regular file `fd` where it is, from its start, and
// cuts it to the text's length. The room is reserved first, so a full disk
// or a size limit refuses before any old byte is touched; where the file
// system cannot reserve room, it is written as a redirection writes it.
bool WriteIntoFile(int fd, std::string_view text) {
  const auto size = static_cast<off_t>(text.size());
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      text.size() > limit.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  struct stat before {};
  if (fstat(fd, &before) != 0) return false;
  if (size > 0) {
    int r;
    do {
      r = fallocate(fd, 0, 0, size);
    } while (r != 0 && errno == EINTR);
    if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
      const int error = errno;
      (void)ftruncate(fd, before.st_size);  // any room taken given back
      errno = error;
      return false;
    }
  }
  return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, text) && ftruncate(fd, size) == 0;
}

}  // namespace

bool StandardOutputTakesAFile() {
  return fcntl(STDOUT_FILENO, F_GETFL) >= 0 && isatty(STDOUT_FILENO) == 0;
}

OutputFiles::OutputFiles() : given_(DescriptorsGiven()) {
  out_open_ = fcntl(STDOUT_FILENO, F_GETFL) >= 0 && fstat(STDOUT_FILENO, &out_) == 0;
}

OutputFiles::~OutputFiles() {
  for (File& f : files_) {
    Release(f.target);
    if (f.fresh >= 0) close(f.fresh);
    if (f.kind != Kind::kStdout && f.direct >= 0) close(f.direct);
  }
}

void OutputFiles::StandardOutputIsWritten() {
  out_written_ = out_open_;
}

bool OutputFiles::GoesToStandardOutput(const File& f) const {
  return f.kind == Kind::kStdout || (out_open_ && SameTarget(f.target, StandardOutputTarget(out_)));
}

bool OutputFiles::HoldsStandardOutput() const {
  for (const File& f : files_) {
    if (GoesToStandardOutput(f)) return true;
  }
  return false;
}

// The first file added before that `f` is, or standard output where that
// takes text of its own.
FileResult OutputFiles::SameAsBefore(const File& f) const {
  FileResult same = FileFailed(FileResult::Step::kSameFile, 0);
  for (size_t k = 0; k < files_.size(); ++k) {
    if (SameTarget(files_[k].target, f.target)) {
      same.same_as = k;
      return same;
    }
  }
  if (out_written_ && f.kind != Kind::kStdout && SameTarget(f.target, StandardOutputTarget(out_))) {
    same.same_as = FileResult::kStandardOutput;
    return same;
  }
  return {};
}

FileResult OutputFiles::Add(const std::string& path, size_t what) {
  File f;
  f.path = path;
  f.what = what;
  FileResult result;
  if (path == "-") {
    f.kind = Kind::kStdout;
    f.direct = STDOUT_FILENO;
    if (out_open_) f.target = StandardOutputTarget(out_);
  } else {
    result = FindTarget(path, given_, f.target);
    if (!result.Ok()) return result;
  }
  if (result = SameAsBefore(f); result.Ok()) {
    switch (f.target.what) {
      case FileTarget::What::kOther:
      case FileTarget::What::kGiven:
        if (f.kind != Kind::kStdout) f.kind = Kind::kDirect;
        break;
      case FileTarget::What::kNew:
      case FileTarget::What::kRegular:
        result = PrepareNew(f);
        break;
    }
  }
  if (!result.Ok()) {
    Release(f.target);
    if (f.fresh >= 0) close(f.fresh);
    return result;
  }
  files_.push_back(std::move(f));
  return result;
}

// A new name, or an existing regular file: the new file is made now where
// it can be (an unnamed one, kept open), or tried and taken away again,
// with a descriptor held in reserve for it; an existing file is written in
// place where the rename would lose something of it, or where its folder
// takes no new file.
FileResult OutputFiles::PrepareNew(File& f) {
  FileTarget& t = f.target;
  const bool existing = t.what == FileTarget::What::kRegular;
  f.kind = existing ? Kind::kInPlace : Kind::kReplace;
  if (t.folder < 0) return {};
  f.fresh = OpenUnnamed(t.folder);
  f.unnamed = f.fresh >= 0;
  if (f.fresh < 0 && errno == EOPNOTSUPP) {
    std::string temp;
    f.fresh = CreateNamed(t.folder, temp);
    if (f.fresh >= 0) (void)unlinkat(t.folder, temp.c_str(), 0);
  }
  if (f.fresh < 0)
    return existing ? FileResult{} : FileFailed(FileResult::Step::kCreate, errno, t.folder_shown);
  if (existing && !RenameLosesNothing(t, f.fresh)) {
    close(f.fresh);
    f.fresh = -1;
    return {};
  }
  f.kind = Kind::kReplace;
  if (!f.unnamed) {
    // The trial file is gone; what is kept is a descriptor in reserve.
    close(f.fresh);
    f.fresh = fcntl(t.folder, F_DUPFD_CLOEXEC, 3);
    if (f.fresh < 0) return FileFailed(FileResult::Step::kCreate, errno, t.folder_shown);
  }
  return {};
}

FileResult OutputFiles::OpenDevices(size_t& which) {
  for (which = 0; which < files_.size(); ++which) {
    File& f = files_[which];
    if (f.kind != Kind::kDirect || f.direct >= 0) continue;
    f.direct = OpenWhereItIs(f.target, f.path);
    if (f.direct < 0) return FileFailed(FileResult::Step::kTarget, errno);
    Release(f.target);
  }
  return {};
}

FileResult OutputFiles::WriteNew(File& f, std::string_view text) {
  FileTarget& t = f.target;
  if (!f.unnamed) {
    // The reserve makes room for the temporary file.
    close(f.fresh);
    f.fresh = CreateNamed(t.folder, f.temp);
    if (f.fresh < 0) return FileFailed(FileResult::Step::kCreate, errno, t.folder_shown);
    if (t.what == FileTarget::What::kRegular && !RenameLosesNothing(t, f.fresh)) {
      // The attributes no longer all come, as they did at start.
      close(f.fresh);
      f.fresh = -1;
      (void)unlinkat(t.folder, f.temp.c_str(), 0);
      f.temp.clear();
      f.kind = Kind::kInPlace;
      return WriteInPlace(f, text);
    }
  }
  FileResult result;
  if (!WriteAll(f.fresh, text)) result = FileFailed(FileResult::Step::kWrite, errno);
  if (!f.unnamed || !result.Ok()) {
    CloseWritten(f.fresh, result);
    if (!result.Ok() && !f.temp.empty()) (void)unlinkat(t.folder, f.temp.c_str(), 0);
  }
  return result;
}

FileResult OutputFiles::WriteInPlace(File& f, std::string_view text) {
  FileResult result;
  if (!WriteIntoFile(f.target.file, text)) result = FileFailed(FileResult::Step::kWrite, errno);
  CloseWritten(f.target.file, result);
  return result;
}

FileResult OutputFiles::PutInPlace(File& f) {
  FileTarget& t = f.target;
  FileResult result;
  // A new name is linked to the whole file at once, which only a free name
  // takes: where an entry has come by that name since the start, or the
  // link fails otherwise, the file takes a temporary name and is renamed
  // over it, as an existing file is.
  if (f.unnamed && t.what == FileTarget::What::kNew && LinkUnnamed(f.fresh, t.folder, t.name)) {
    CloseWritten(f.fresh, result);
    return result;
  }
  if (f.unnamed) {
    if (!NameUnnamed(f.fresh, t.folder, f.temp)) {
      result = FileFailed(FileResult::Step::kCreate, errno, t.folder_shown);
    }
    CloseWritten(f.fresh, result);
    if (!result.Ok()) {
      if (!f.temp.empty()) (void)unlinkat(t.folder, f.temp.c_str(), 0);
      return result;
    }
  }
  if (renameat(t.folder, f.temp.c_str(), t.folder, t.name.c_str()) != 0) {
    result = FileFailed(FileResult::Step::kRename, errno);
    (void)unlinkat(t.folder, f.temp.c_str(), 0);
  }
  return result;
}

FileResult OutputFiles::WriteDirect(File& f, std::string_view text) {
  FileResult result;
  if (!WriteAll(f.direct, text)) result = FileFailed(FileResult::Step::kWrite, errno);
  // Closed now, so that a reader of a FIFO sees the end of it.
  if (f.kind == Kind::kDirect) CloseWritten(f.direct, result);
  return result;
}

std::vector<FileFault> OutputFiles::Write(const TextOf& text_of) {
  // Every text made before the first file is touched: a run stopped while
  // one is made leaves every file as it was.
  std::vector<std::string> texts;
  texts.reserve(files_.size());
  for (const File& f : files_) texts.push_back(text_of(f.what));
  std::vector<FileResult> results(files_.size());
  SizeLimitIsAnError size_limit;
  {
    EndingSignalsHeld held;
    for (size_t k = 0; k < files_.size(); ++k) {
      if (files_[k].kind == Kind::kReplace) results[k] = WriteNew(files_[k], texts[k]);
    }
    for (size_t k = 0; k < files_.size(); ++k) {
      if (files_[k].kind == Kind::kInPlace && files_[k].target.file >= 0) {
        results[k] = WriteInPlace(files_[k], texts[k]);
      }
    }
    for (size_t k = 0; k < files_.size(); ++k) {
      if (files_[k].kind == Kind::kReplace && results[k].Ok()) results[k] = PutInPlace(files_[k]);
    }
  }
  for (size_t k = 0; k < files_.size(); ++k) {
    const File& f = files_[k];
    if (f.kind != Kind::kDirect && f.kind != Kind::kStdout) continue;
    if (GoesToStandardOutput(f)) {
      kept_ = k;
      kept_text_ = std::move(texts[k]);
      KeepForTheEnd(f.direct, kept_text_);
    } else {
      results[k] = WriteDirect(files_[k], texts[k]);
    }
  }
  std::vector<FileFault> faults;
  for (size_t k = 0; k < files_.size(); ++k) {
    if (!results[k].Ok()) faults.push_back({files_[k].path, results[k]});
  }
  return faults;
}

std::vector<FileFault> OutputFiles::WriteKept() {
  if (!Keeps()) return {};
  // Taken back from the exit sequence first: written once, here.
  KeepForTheEnd(-1, {});
  File& f = files_[kept_];
  kept_ = SIZE_MAX;
  const FileResult result = WriteDirect(f, kept_text_);
  if (result.Ok()) return {};
  return {{f.path, result}};
}

}  // namespace tochki
