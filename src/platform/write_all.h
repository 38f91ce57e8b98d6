// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Text to a descriptor, whole: partial writes continued, EINTR retried,
// a full non-blocking descriptor waited for.
#pragma once

#include <cstddef>
#include <string_view>

namespace tochki {

// True when all of `text` went to `fd`; false, with errno set (EIO for a
// write that took nothing), when a write failed.
bool WriteAll(int fd, std::string_view text);

// How many more bytes `fd` takes before the file-size limit (RLIMIT_FSIZE)
// refuses them: a regular file's room from where the next write goes; as
// many as there are for anything else, or without a limit.
// Async-signal-safe.
size_t RoomUnderSizeLimit(int fd);

}  // namespace tochki
