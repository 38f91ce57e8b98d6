// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A name or an argument as a message may show it on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace tochki {

// `text` as it may be shown on a terminal: each byte of a control
// character becomes a backslash and three octal digits, so a name or an
// argument cannot send the terminal a command through a message. Control
// characters are C0 and DEL, and C1 (U+0080 to U+009F) both as UTF-8 and
// as a byte 0x80 to 0x9F outside a UTF-8 character, which a terminal of
// 8-bit characters takes as one (0x9B there begins a command as ESC [
// does). The rest, UTF-8 or not, is shown as it is.
std::string Shown(std::string_view text);

}  // namespace tochki
