// SPDX-License-Identifier: MIT
#include "platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/write_all.h"

namespace tochki {

namespace {

FileResult Fail(FileResult::Step step, int error) {
  return FileResult{step, error};
}

// A new, empty file beside `path`, named after it, with the permissions a
// new file gets (0666 less the umask); its name in `temp`. -1 on failure.
int CreateTemporary(const std::string& path, std::string& temp) {
  const std::string folder = FolderOf(path);
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  temp = (folder == "/" ? "/" : folder + "/") + "." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  temp.assign(name.data());
  const mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
  return fd;
}

// Holds back the signals that end the process (not the ones a fault raises
// at once) and ignores SIGXFSZ, for as long as it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ}) {
      sigdelset(&all, sig);
    }
    sigprocmask(SIG_BLOCK, &all, &old_mask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_xfsz_);
  }
  ~SignalsHeld() {
    sigaction(SIGXFSZ, &old_xfsz_, nullptr);
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_mask_{};
  struct sigaction old_xfsz_ {};
};

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileResult CheckWritable(const std::string& path) {
  struct stat st {};
  if (stat(FolderOf(path).c_str(), &st) != 0) return Fail(FileResult::Step::kFolder, errno);
  if (!S_ISDIR(st.st_mode)) return Fail(FileResult::Step::kFolder, ENOTDIR);
  if (path.ends_with('/') || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    return Fail(FileResult::Step::kTarget, EISDIR);
  }
  std::string temp;
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) return Fail(FileResult::Step::kCreate, errno);
  close(fd);
  unlink(temp.c_str());
  return {};
}

bool SameEntry(const std::string& a, const std::string& b) {
  const auto base = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  if (base(a) != base(b)) return false;
  struct stat fa {};
  struct stat fb {};
  return stat(FolderOf(a).c_str(), &fa) == 0 && stat(FolderOf(b).c_str(), &fb) == 0 &&
         fa.st_dev == fb.st_dev && fa.st_ino == fb.st_ino;
}

FileResult WriteWholeFile(const std::string& path, std::string_view text) {
  SignalsHeld held;
  std::string temp;
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) return Fail(FileResult::Step::kCreate, errno);
  FileResult result;
  if (!WriteAll(fd, text)) result = Fail(FileResult::Step::kWrite, errno);
  if (close(fd) != 0 && result.Ok()) result = Fail(FileResult::Step::kWrite, errno);
  if (result.Ok() && rename(temp.c_str(), path.c_str()) != 0) {
    result = Fail(FileResult::Step::kRename, errno);
  }
  if (!result.Ok()) unlink(temp.c_str());
  return result;
}

}  // namespace tochki
