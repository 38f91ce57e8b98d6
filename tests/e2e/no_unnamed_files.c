// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Preloaded into the program by a test: a file system without unnamed
// files. openat with O_TMPFILE fails with EOPNOTSUPP, as it does on a file
// system that has none (NFS, FAT); every other open is the C library's.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/types.h>

typedef int OpenAt(int, const char*, int, ...);

static int Open(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  // The C library's own, found past this one (a data pointer to dlsym,
  // turned into the function's pointer by its bytes, as POSIX allows).
  OpenAt* real = 0;
  void* found = dlsym(RTLD_NEXT, name);
  memcpy(&real, &found, sizeof real);
  return real(dirfd, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode =
      (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  return Open("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode =
      (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  return Open("openat64", dirfd, path, flags, mode);
}
