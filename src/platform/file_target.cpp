// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/file_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "base/digits.h"
#include "base/fill_in.h"
#include "base/shown.h"
#include "platform/complaint.h"
#include "platform/messages.h"
#include "platform/signals.h"

namespace tochki {

namespace {

std::string BaseOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name ending in '/' names a folder, which cannot be written: a folder
// not there is told as such, as is a file where a folder should be.
FileResult FolderNamed(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return FileFailed(FileResult::Step::kFolder, errno, folder);
  if (!S_ISDIR(st.st_mode)) return FileFailed(FileResult::Step::kFolder, ENOTDIR, folder);
  return FileFailed(FileResult::Step::kTarget, EISDIR);
}

// The folder the open file `t.file` lies in, found from the name the kernel
// gives the descriptor, and taken only if its entry of that name is that
// very file; else the folder is not known (-1) and the file is written
// where it is.
void FolderOfOpenFile(FileTarget& t) {
  if (t.folder >= 0) close(t.folder);
  t.folder = -1;
  const std::string self = "/proc/self/fd/" + std::to_string(t.file);
  std::string name(PATH_MAX + 1, '\0');
  const ssize_t n = readlink(self.c_str(), name.data(), name.size());
  if (n <= 0 || static_cast<size_t>(n) == name.size() || name[0] != '/') return;
  name.resize(static_cast<size_t>(n));
  const int folder = open(FolderOf(name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  struct stat entry {};
  if (fstatat(folder, BaseOf(name).c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(entry, t.st)) {
    close(folder);
    return;
  }
  t.folder = folder;
  t.name = BaseOf(name);
  t.folder_shown = FolderOf(name);
}

// Opens the regular file the entry leads to for writing, as a redirection
// opens it (O_CREAT, so fs.protected_regular applies) but without cutting
// it; never waits, should the entry have become a FIFO meanwhile.
FileResult OpenRegular(FileTarget& t) {
  const int fd = openat(t.folder, t.name.c_str(),
                        O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return FileFailed(FileResult::Step::kTarget, errno);
  if (fstat(fd, &t.st) != 0 || !S_ISREG(t.st.st_mode)) {
    const int error = S_ISDIR(t.st.st_mode) ? EISDIR : EAGAIN;
    close(fd);
    return FileFailed(FileResult::Step::kTarget, error);
  }
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  t.file = fd;
  t.what = FileTarget::What::kRegular;
  return {};
}

// A link to a name not yet taken: the kernel makes the file it leads to
// (and says whether the link may be followed), which shows its folder; the
// file is then taken away again at once, and is a new name there.
FileResult ThroughDanglingLink(FileTarget& t) {
  if (FileResult fault = OpenRegular(t); !fault.Ok()) return fault;
  FolderOfOpenFile(t);
  if (t.folder >= 0 && t.st.st_size == 0 && unlinkat(t.folder, t.name.c_str(), 0) == 0) {
    close(t.file);
    t.file = -1;
    t.what = FileTarget::What::kNew;
    (void)fstat(t.folder, &t.st);
  }
  return {};
}

// The descriptor of `given` that holds the file `st`, or -1.
int GivenFor(const std::vector<int>& given, const struct stat& st) {
  for (const int fd : given) {
    struct stat held {};
    if (fstat(fd, &held) == 0 && SameFile(held, st)) return fd;
  }
  return -1;
}

// What the entry `t.name` of `t.folder` leads to.
FileResult FollowEntry(FileTarget& t, const std::vector<int>& given, const struct stat& entry) {
  const int held = openat(t.folder, t.name.c_str(), O_PATH | O_CLOEXEC);
  if (held < 0) {
    if (errno == ENOENT && S_ISLNK(entry.st_mode)) return ThroughDanglingLink(t);
    return FileFailed(FileResult::Step::kTarget, errno);
  }
  if (fstat(held, &t.st) != 0 || S_ISDIR(t.st.st_mode)) {
    const int error = S_ISDIR(t.st.st_mode) ? EISDIR : errno;
    close(held);
    return FileFailed(FileResult::Step::kTarget, error);
  }
  t.given = GivenFor(given, t.st);
  if (t.given >= 0 || !S_ISREG(t.st.st_mode)) {
    t.what = t.given >= 0 ? FileTarget::What::kGiven : FileTarget::What::kOther;
    t.file = held;
    return {};
  }
  close(held);
  if (FileResult fault = OpenRegular(t); !fault.Ok()) return fault;
  if (S_ISLNK(entry.st_mode)) FolderOfOpenFile(t);
  return {};
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

// Whether the open descriptor `fd` is open to write (not to read only, not
// a path alone).
bool OpenToWrite(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0;
}

// The open descriptors as the kernel lists them in /proc/self/fd (the
// listing's own left out); false where there is no such folder.
bool ListedDescriptors(std::vector<int>& open_now) {
  DIR* listing = opendir("/proc/self/fd");
  if (listing == nullptr) return false;
  const int own = dirfd(listing);
  while (const dirent* e = readdir(listing)) {
    const std::optional<uint32_t> fd = ParseUnsigned32(e->d_name, 10);
    if (fd && *fd <= INT_MAX && static_cast<int>(*fd) != own)
      open_now.push_back(static_cast<int>(*fd));
  }
  closedir(listing);
  return true;
}

// Without /proc: the numbers up to the limit (4096 at most) that one poll
// with a zero timeout does not call POLLNVAL (poll never waits, whatever
// the descriptor is); every number should poll fail.
std::vector<int> PolledDescriptors() {
  const long most = sysconf(_SC_OPEN_MAX);
  std::vector<pollfd> all(static_cast<size_t>(most > 0 && most < 4096 ? most : 4096));
  for (size_t fd = 0; fd < all.size(); ++fd) all[fd].fd = static_cast<int>(fd);
  int polled;
  do {
    polled = poll(all.data(), all.size(), 0);
  } while (polled < 0 && errno == EINTR);
  std::vector<int> open_now;
  for (const pollfd& p : all) {
    if (polled < 0 || (p.revents & POLLNVAL) == 0) open_now.push_back(p.fd);
  }
  return open_now;
}

}  // namespace

// The open descriptors are listed first and only those asked their mode:
// asking each of 4096 numbers was a quarter of a batch run's time.
std::vector<int> DescriptorsGiven() {
  std::vector<int> open_now;
  if (!ListedDescriptors(open_now)) open_now = PolledDescriptors();
  std::sort(open_now.begin(), open_now.end());
  std::vector<int> given;
  for (int fd : open_now) {
    if (OpenToWrite(fd)) given.push_back(fd);
  }
  return given;
}

FileResult FindTarget(const std::string& path, const std::vector<int>& given, FileTarget& t) {
  t = FileTarget{};
  if (path.ends_with('/')) return FolderNamed(path);
  t.folder_shown = FolderOf(path);
  t.folder = open(t.folder_shown.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (t.folder < 0) return FileFailed(FileResult::Step::kFolder, errno, t.folder_shown);
  t.name = BaseOf(path);
  struct stat entry {};
  FileResult result;
  if (fstatat(t.folder, t.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      t.what = FileTarget::What::kNew;
      if (fstat(t.folder, &t.st) != 0) result = FileFailed(FileResult::Step::kFolder, errno);
    } else {
      result = FileFailed(FileResult::Step::kTarget, errno);
    }
  } else if (S_ISDIR(entry.st_mode)) {
    result = FileFailed(FileResult::Step::kTarget, EISDIR);
  } else {
    result = FollowEntry(t, given, entry);
  }
  if (!result.Ok()) Release(t);
  return result;
}

void Release(FileTarget& t) {
  if (t.file >= 0) close(t.file);
  if (t.folder >= 0) close(t.folder);
  t.file = -1;
  t.folder = -1;
}

namespace {

// A FIFO opened to be written: at once if it has a reader, else once one
// comes, after saying so.
int OpenFifo(const FileTarget& t, std::string_view shown) {
  int fd = openat(t.folder, t.name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 || errno != ENXIO) return fd;
  Complain(FillIn(Tr("waiting for a reader of '%1'"), {Shown(shown)}));
  const InterruptEndsTheWait interrupt;
  do {
    fd = openat(t.folder, t.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenWhereItIs(const FileTarget& t, std::string_view shown) {
  if (t.what == FileTarget::What::kGiven) return fcntl(t.given, F_DUPFD_CLOEXEC, 3);
  if (S_ISFIFO(t.st.st_mode)) return OpenFifo(t, shown);
  int fd;
  do {
    fd = openat(t.folder, t.name.c_str(), O_WRONLY | O_NOCTTY | O_TRUNC | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace tochki
