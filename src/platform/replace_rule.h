// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Whether a new file renamed over an existing one loses nothing, the rule an
// editor uses to choose between writing a new copy and writing into the
// file itself. A rename loses something when the file has more than one
// hard link, is a mount point, sits in a sticky folder where the process may
// not rename it, or has an owner, a group, permission bits, an ACL, an
// extended attribute or inode flags (chattr's) the new file cannot be
// given: those files are written in place.
#pragma once

#include "platform/file_target.h"

namespace tochki {

// `target` is a regular file whose folder is known; `new_file` a new file in
// that folder, which is given the target's owner, group, mode, ACL and
// extended attributes here (through libattr's and libacl's copying, as
// cp --preserve copies them). True when it holds all of them and nothing
// else stands against the rename.
bool RenameLosesNothing(const FileTarget& target, int new_file);

}  // namespace tochki
