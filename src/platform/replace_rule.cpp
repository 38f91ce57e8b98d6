// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/replace_rule.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace tochki {

namespace {

// The process holds `capability` in its effective set.
bool Capable(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

// The file is the root of a mount (a file bind-mounted over another), which
// no rename can replace.
bool MountPoint(const FileTarget& t) {
#ifdef STATX_ATTR_MOUNT_ROOT
  struct statx sx {};
  if (statx(t.file, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
    return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  }
#endif
  struct stat folder {};
  return fstat(t.folder, &folder) != 0 || folder.st_dev != t.st.st_dev;
}

// In a sticky folder only the file's owner, the folder's owner and a
// process with CAP_FOWNER may rename over the file.
bool RenameForbidden(const FileTarget& t) {
  struct stat folder {};
  if (fstat(t.folder, &folder) != 0) return true;
  if ((folder.st_mode & S_ISVTX) == 0) return false;
  const uid_t self = geteuid();
  return self != t.st.st_uid && self != folder.st_uid && !Capable(CAP_FOWNER);
}

// Every extended attribute of the open file, by name (the ACL among them,
// as system.posix_acl_access), none where the file system has none;
// nullopt when they cannot be read.
std::optional<std::map<std::string, std::string>> Attributes(int fd) {
  std::map<std::string, std::string> all;
  const ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) {
    if (errno == ENOTSUP) return all;
    return std::nullopt;
  }
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = flistxattr(fd, names.data(), names.size());
  if (got < 0) return std::nullopt;
  names.resize(static_cast<size_t>(got));
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    const ssize_t n = fgetxattr(fd, name.c_str(), nullptr, 0);
    std::string value(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n < 0 || fgetxattr(fd, name.c_str(), value.data(), value.size()) != n) return std::nullopt;
    all[name] = value;
  }
  return all;
}

// The file's inode flags that a user sets (chattr's: no dump, no atime
// updates, synchronous...; not the file system's own, such as its way of
// keeping the data), 0 where the file system has none.
unsigned InodeFlags(int fd) {
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return 0;
  return static_cast<unsigned>(flags) & FS_FL_USER_MODIFIABLE;
}

// libacl's copy of the mode and ACL and libattr's of the extended
// attributes (cp --preserve's), the libraries opened the first time a file
// written over has its attributes copied, never closed: a run that writes
// over no file maps neither. Linked in, they would be loaded at every
// start, about 60 KiB of a terminal run's resident memory. Either missing:
// none (the file is then written in place).
struct AttributeCopies {
  decltype(&perm_copy_fd) permissions = nullptr;
  decltype(&attr_copy_fd) attributes = nullptr;
};

template <typename T>
T Symbol(const char* library, const char* name) {
  void* const opened = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
  return opened == nullptr ? nullptr : reinterpret_cast<T>(dlsym(opened, name));
}

const AttributeCopies& Copies() {
  static const AttributeCopies kCopies = {
      Symbol<decltype(&perm_copy_fd)>(TOCHKI_ACL_SONAME, "perm_copy_fd"),
      Symbol<decltype(&attr_copy_fd)>(TOCHKI_ATTR_SONAME, "attr_copy_fd")};
  return kCopies;
}

// Gives `to` the owner, group, mode, ACL and extended attributes of the
// target; true when every one of them, and the inode flags, are now the
// target's.
bool CopyAttributes(const FileTarget& t, int to) {
  const struct stat& st = t.st;
  const AttributeCopies& copies = Copies();
  if (copies.permissions == nullptr || copies.attributes == nullptr) return false;
  if (fchown(to, st.st_uid, st.st_gid) != 0) return false;
  if (copies.permissions("", t.file, "", to, nullptr) != 0) return false;
  if (copies.attributes("", t.file, "", to, nullptr, nullptr) != 0) return false;
  // After the owner: a change of owner takes away the set-user and
  // set-group bits.
  if (fchmod(to, st.st_mode & 07777) != 0) return false;
  struct stat now {};
  if (fstat(to, &now) != 0 || now.st_uid != st.st_uid || now.st_gid != st.st_gid ||
      (now.st_mode & 07777) != (st.st_mode & 07777)) {
    return false;
  }
  const auto from_attributes = Attributes(t.file);
  const auto to_attributes = Attributes(to);
  // The inode flags are not copied (few may be set without privilege):
  // a file whose flags differ from a new one's is written in place.
  return from_attributes && to_attributes && *from_attributes == *to_attributes &&
         InodeFlags(t.file) == InodeFlags(to);
}

}  // namespace

bool RenameLosesNothing(const FileTarget& t, int new_file) {
  if (t.folder < 0 || t.st.st_nlink > 1) return false;
  if (MountPoint(t) || RenameForbidden(t)) return false;
  return CopyAttributes(t, new_file);
}

}  // namespace tochki
