// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Text to a descriptor, whole: partial writes continued, EINTR retried,
// a full non-blocking descriptor waited for.
#pragma once

#include <string_view>

namespace tochki {

// True when all of `text` went to `fd`; false, with errno set (EIO for a
// write that took nothing), when a write failed.
bool WriteAll(int fd, std::string_view text);

}  // namespace tochki
