// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Where a name given for an output file leads, found as a shell's
// redirection finds it: every symbolic link is followed by the kernel, never
// read and followed here, so the kernel's own guards (fs.protected_symlinks,
// fs.protected_regular) refuse this program what they refuse a shell.
//
// The folder is held by a descriptor and the file's entry named relative to
// it, so a path of any length that the kernel takes can be written, and the
// entry found at start is the one written at the end even if a folder on the
// way is renamed meanwhile.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_result.h"

namespace tochki {

struct FileTarget {
  enum class What {
    kNew,      // no file by that name yet: `folder` and `name` say where it goes
    kRegular,  // a regular file, open to write in `file` (nothing cut yet)
    kOther,    // a device, a FIFO or a socket: `file` holds it (O_PATH), not opened
    kGiven,    // a file the process was given open to write: descriptor `given`
  };
  What what = What::kNew;
  int folder = -1;           // the folder of the entry (O_PATH); -1: not known
  std::string name;          // the entry's name in `folder`
  std::string folder_shown;  // the folder as a message names it
  int file = -1;
  int given = -1;     // kGiven: the descriptor (not the target's own: never closed)
  struct stat st {};  // kRegular, kOther: the file's; kNew: the folder's
};

// The descriptors open to write that the process holds now, at start:
// those the shell gave it (standard output, standard error, 3>file...).
std::vector<int> DescriptorsGiven();

// Finds what `path` names. A file that one of the descriptors `given`
// holds is that descriptor's (kGiven), whatever name leads to it
// (/dev/stdout, /dev/fd/N, its own name): it is written through the
// descriptor, where the descriptor stands, as the shell's 1>&N writes, so
// what else goes there later is not lost. A refusal says why; `target`
// then holds no descriptor.
FileResult FindTarget(const std::string& path, const std::vector<int>& given, FileTarget& target);

// The folder a file name lies in: "." for a bare name, "/" for one in the
// root.
std::string FolderOf(const std::string& path);

// Closes what `target` holds.
void Release(FileTarget& target);

// Opens a kOther target to be written where it is, as a redirection opens
// it, or copies a kGiven one's descriptor; -1 with errno on failure. A FIFO
// with no reader yet is waited for here, and said once on standard error
// (`shown`: its name as the user gave it) so the wait is never silent;
// SIGINT ends the wait with 255, SIGTERM and SIGHUP with 128 + the signal,
// the terminal untouched. A FIFO's descriptor is non-blocking, so a write
// that waits for its reader can watch the keyboard too
// (platform/write_all.h).
int OpenWhereItIs(const FileTarget& target, std::string_view shown);

}  // namespace tochki
