// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/write_all.h"

namespace tochki {

namespace {

// Links followed before a name is taken for a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

FileResult Fail(FileResult::Step step, int error, std::string folder = {}) {
  return FileResult{step, error, std::move(folder)};
}

std::string BaseOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "/" : folder + "/") + name;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where a name leads once its links are followed.
struct Resolved {
  enum class What { kReplace, kDirect, kOwnDescriptor } what = What::kReplace;
  std::string path;     // kReplace: the name to replace; kDirect: the name to open
  int descriptor = -1;  // kOwnDescriptor: the process's descriptor it names
};

// A link in the process file system's descriptor folders (/proc/PID/fd/N,
// and so /dev/stdout and /dev/fd/N) stands for an open file, not for a
// name: the file is written where it is. One of this process's own
// descriptors is written through that descriptor, so the text goes where
// the descriptor's offset is, as with the shell's 1>&N.
bool DescriptorLink(const std::string& link, Resolved& out) {
#ifdef __linux__
  struct statfs fs {};
  if (statfs(FolderOf(link).c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return false;
  struct stat folder {};
  struct stat own {};
  const std::string base = BaseOf(link);
  if (stat(FolderOf(link).c_str(), &folder) == 0 && stat("/proc/self/fd", &own) == 0 &&
      SameFile(folder, own) && !base.empty() &&
      base.find_first_not_of("0123456789") == std::string::npos && base.size() < 10) {
    out = {Resolved::What::kOwnDescriptor, link, std::atoi(base.c_str())};
  } else {
    out = {Resolved::What::kDirect, link};
  }
  return true;
#else
  (void)link;
  (void)out;
  return false;
#endif
}

// Follows the links of `path` to what it names.
FileResult Resolve(const std::string& path, Resolved& out) {
  std::string p = path;
  for (int links = 0;; ++links) {
    if (p.ends_with('/')) return Fail(FileResult::Step::kTarget, EISDIR);
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) {
      const int error = errno;
      const std::string folder = FolderOf(p);
      struct stat fs {};
      if (stat(folder.c_str(), &fs) != 0) return Fail(FileResult::Step::kFolder, errno, folder);
      if (!S_ISDIR(fs.st_mode)) return Fail(FileResult::Step::kFolder, ENOTDIR, folder);
      if (error != ENOENT) return Fail(FileResult::Step::kTarget, error);
      out = {Resolved::What::kReplace, p};  // a new file
      return {};
    }
    if (S_ISLNK(st.st_mode)) {
      if (DescriptorLink(p, out)) return {};
      if (links == kMaxLinks) return Fail(FileResult::Step::kTarget, ELOOP);
      std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = readlink(p.c_str(), to.data(), to.size());
      if (n < 0) return Fail(FileResult::Step::kTarget, errno);
      to.resize(static_cast<size_t>(n));
      if (to.empty()) return Fail(FileResult::Step::kTarget, ENOENT);
      p = to.front() == '/' ? to : InFolder(FolderOf(p), to);
      continue;
    }
    if (S_ISDIR(st.st_mode)) return Fail(FileResult::Step::kTarget, EISDIR);
    out = {S_ISREG(st.st_mode) ? Resolved::What::kReplace : Resolved::What::kDirect, p};
    return {};
  }
}

// The unnamed file can be given a name through /proc/self/fd (linkat with
// AT_SYMLINK_FOLLOW, which needs no privilege, unlike AT_EMPTY_PATH).
bool CanNameUnnamedFiles() {
  return access("/proc/self/fd", X_OK) == 0;
}

// A new unnamed file in `folder`, with the permissions a new file gets; -1
// with errno EOPNOTSUPP where the file system or the kernel has none.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
  if (CanNameUnnamedFiles()) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Old kernels take O_TMPFILE for a folder opened to write (EISDIR).
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
#endif
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
}

// A short name for a new file in `folder`, so that the longest name the
// folder takes can still be written.
std::string TemporaryTemplate(const std::string& folder) {
  return InFolder(folder, ".tochki-XXXXXX");
}

// A new, empty file by a temporary name in `folder`, its name in `temp`,
// with the permissions a new file gets (0666 less the umask). -1 on
// failure.
int CreateNamed(const std::string& folder, std::string& temp) {
  std::string name = TemporaryTemplate(folder);
  const int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  temp = name;
  const mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
  return fd;
}

// The new file takes the owner, the group and the permission bits of the
// file it replaces, as far as the process may give them; a set-user or
// set-group bit only with the owner and group it belongs to.
void KeepOwnerAndMode(int fd, const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  mode_t mode = st.st_mode & 07777;
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    (void)fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  (void)fchmod(fd, mode);
}

// Gives the unnamed file `fd` a new short name in `folder`.
bool NameUnnamed(int fd, const std::string& folder, std::string& temp) {
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  timespec now{};
  (void)clock_gettime(CLOCK_REALTIME, &now);
  auto seed =
      static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 16);
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryTemplate(folder);
    for (size_t k = name.size() - 6; k < name.size(); ++k) {
      seed = seed * 6364136223846793005UL + 1442695040888963407UL;
      name[k] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// Holds back the signals that end the process (not the ones a fault raises
// at once) for as long as it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ}) {
      sigdelset(&all, sig);
    }
    sigprocmask(SIG_BLOCK, &all, &old_mask_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_mask_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_mask_{};
};

// Ignores SIGXFSZ for as long as it lives: a file that outgrows the size
// limit is a write error (EFBIG), told like any other.
class SizeLimitIsAnError {
 public:
  SizeLimitIsAnError() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_);
  }
  ~SizeLimitIsAnError() { sigaction(SIGXFSZ, &old_, nullptr); }
  SizeLimitIsAnError(const SizeLimitIsAnError&) = delete;
  SizeLimitIsAnError& operator=(const SizeLimitIsAnError&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SameEntry(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return a == b;
  Resolved ra;
  Resolved rb;
  if (!Resolve(a, ra).Ok() || !Resolve(b, rb).Ok()) return false;
  if (ra.what != Resolved::What::kReplace || rb.what != Resolved::What::kReplace) return false;
  if (BaseOf(ra.path) != BaseOf(rb.path)) return false;
  struct stat fa {};
  struct stat fb {};
  return stat(FolderOf(ra.path).c_str(), &fa) == 0 && stat(FolderOf(rb.path).c_str(), &fb) == 0 &&
         SameFile(fa, fb);
}

bool StandardOutputTakesAFile() {
  return fcntl(STDOUT_FILENO, F_GETFL) >= 0 && isatty(STDOUT_FILENO) == 0;
}

OutputFiles::~OutputFiles() {
  for (File& f : files_) {
    if (f.kind != Kind::kStdout && f.fd >= 0) close(f.fd);
  }
}

FileResult OutputFiles::Add(const std::string& path) {
  File f;
  if (path == "-") {
    f.kind = Kind::kStdout;
    f.fd = STDOUT_FILENO;
    files_.push_back(std::move(f));
    return {};
  }
  Resolved r;
  if (FileResult fault = Resolve(path, r); !fault.Ok()) return fault;
  f.target = r.path;
  FileResult result;
  switch (r.what) {
    case Resolved::What::kReplace:
      result = Prepare(f);
      break;
    case Resolved::What::kOwnDescriptor: {
      // Only a descriptor open for writing; a copy of it, so that the
      // descriptor itself stays as it is.
      const int flags = fcntl(r.descriptor, F_GETFL);
      if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        result = Fail(FileResult::Step::kTarget, EBADF);
        break;
      }
      f.kind = Kind::kDirect;
      f.fd = fcntl(r.descriptor, F_DUPFD_CLOEXEC, 3);
      if (f.fd < 0) result = Fail(FileResult::Step::kTarget, errno);
      break;
    }
    case Resolved::What::kDirect:
      // As a redirection opens it: a FIFO waits here for its reader.
      f.kind = Kind::kDirect;
      do {
        f.fd = open(r.path.c_str(), O_WRONLY | O_NOCTTY | O_TRUNC | O_CLOEXEC);
      } while (f.fd < 0 && errno == EINTR);
      if (f.fd < 0) result = Fail(FileResult::Step::kTarget, errno);
      break;
  }
  if (result.Ok()) {
    files_.push_back(std::move(f));
  } else if (f.fd >= 0) {
    close(f.fd);
  }
  return result;
}

// A regular file, or a name not yet taken: the file, if there is one, must
// take a write (as a redirection opens it, without truncating it here), and
// the folder a new file; the unnamed new file is made now and kept open, or
// where there is none, a descriptor of the folder is kept in reserve for the
// temporary file.
FileResult OutputFiles::Prepare(File& f) {
  struct stat st {};
  if (stat(f.target.c_str(), &st) == 0) {
    const int fd = open(f.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(FileResult::Step::kTarget, errno);
    close(fd);
  }
  const std::string folder = FolderOf(f.target);
  f.fd = OpenUnnamed(folder);
  if (f.fd >= 0) {
    f.unnamed = true;
    return {};
  }
  if (errno != EOPNOTSUPP) return Fail(FileResult::Step::kCreate, errno, folder);
  std::string temp;
  const int fd = CreateNamed(folder, temp);
  if (fd < 0) return Fail(FileResult::Step::kCreate, errno, folder);
  close(fd);
  unlink(temp.c_str());
  f.fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f.fd < 0) return Fail(FileResult::Step::kCreate, errno, folder);
  return {};
}

FileResult OutputFiles::WriteNew(File& f, std::string_view text) {
  if (!f.unnamed) {
    // The reserve makes room for the temporary file.
    close(f.fd);
    f.fd = CreateNamed(FolderOf(f.target), f.temp);
    if (f.fd < 0) return Fail(FileResult::Step::kCreate, errno, FolderOf(f.target));
  }
  KeepOwnerAndMode(f.fd, f.target);
  FileResult result;
  if (!WriteAll(f.fd, text)) result = Fail(FileResult::Step::kWrite, errno);
  if (!f.unnamed || !result.Ok()) {
    if (close(f.fd) != 0 && result.Ok()) result = Fail(FileResult::Step::kWrite, errno);
    f.fd = -1;
    if (!result.Ok() && !f.temp.empty()) unlink(f.temp.c_str());
  }
  return result;
}

FileResult OutputFiles::PutInPlace(File& f) {
  FileResult result;
  if (f.unnamed) {
    if (!NameUnnamed(f.fd, FolderOf(f.target), f.temp)) {
      result = Fail(FileResult::Step::kCreate, errno, FolderOf(f.target));
    }
    if (close(f.fd) != 0 && result.Ok()) result = Fail(FileResult::Step::kWrite, errno);
    f.fd = -1;
    if (!result.Ok()) {
      if (!f.temp.empty()) unlink(f.temp.c_str());
      return result;
    }
  }
  if (rename(f.temp.c_str(), f.target.c_str()) != 0) {
    result = Fail(FileResult::Step::kRename, errno);
    unlink(f.temp.c_str());
  }
  return result;
}

FileResult OutputFiles::WriteDirect(File& f, std::string_view text) {
  FileResult result;
  if (!WriteAll(f.fd, text)) result = Fail(FileResult::Step::kWrite, errno);
  if (f.kind == Kind::kDirect) {
    // Closed now, so that a reader of a FIFO sees the end of it.
    if (close(f.fd) != 0 && result.Ok()) result = Fail(FileResult::Step::kWrite, errno);
    f.fd = -1;
  }
  return result;
}

std::vector<FileResult> OutputFiles::Write(const std::vector<std::string_view>& texts) {
  std::vector<FileResult> results(files_.size());
  SizeLimitIsAnError size_limit;
  {
    SignalsHeld held;
    for (size_t k = 0; k < files_.size(); ++k) {
      if (files_[k].kind == Kind::kReplace) results[k] = WriteNew(files_[k], texts[k]);
    }
    for (size_t k = 0; k < files_.size(); ++k) {
      if (files_[k].kind == Kind::kReplace && results[k].Ok()) results[k] = PutInPlace(files_[k]);
    }
  }
  for (size_t k = 0; k < files_.size(); ++k) {
    if (files_[k].kind != Kind::kReplace) results[k] = WriteDirect(files_[k], texts[k]);
  }
  return results;
}

}  // namespace tochki
