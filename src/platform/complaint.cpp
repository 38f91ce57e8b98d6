// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "platform/complaint.h"

#include <unistd.h>

#include "platform/process_end.h"
#include "platform/write_all.h"

namespace tochki {

std::string ComplaintLine(std::string_view sentence) {
  return "tochki: " + std::string(sentence);
}

void Complain(std::string_view sentence, Told when) {
  if (when == Told::kAtEnd) {
    NoteLateFault(ComplaintLine(sentence));
  } else {
    (void)WriteAll(STDERR_FILENO, ComplaintLine(sentence) + "\n");
  }
}

}  // namespace tochki
