// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Lines of UTF-8 text for a terminal, measured and wrapped in cells: a
// character takes one cell, an escape sequence none, but a cursor move
// forward (ESC [ n C) the n cells it passes over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tochki {

// The cells of the line: its UTF-8 characters, escape sequences aside (a
// cursor move forward counting as the cells it passes over).
int CellsOf(std::string_view line);

// The line cut into lines of at most `width` cells: at the last blank that
// keeps a line within it (the blank dropped), or, in a word longer than the
// width, anywhere. Escape sequences stay with the cell before them.
std::vector<std::string> Wrapped(const std::string& line, int width);

}  // namespace tochki
