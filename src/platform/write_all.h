// SPDX-License-Identifier: MIT
// Text to a descriptor, whole: partial writes continued, EINTR retried.
#pragma once

#include <string_view>

namespace tochki {

// True when all of `text` went to `fd`; false, with errno set (EIO for a
// write that took nothing), when a write failed.
bool WriteAll(int fd, std::string_view text);

}  // namespace tochki
