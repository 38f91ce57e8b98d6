// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// TrLater(): the mark of a text kept in a table, untranslated, that is
// translated where it is shown (Tr, platform/messages.h). Only a mark for
// xgettext, so the layers that translate nothing can keep such tables too.
#pragma once

namespace tochki {

constexpr const char* TrLater(const char* text) {
  return text;
}

}  // namespace tochki
