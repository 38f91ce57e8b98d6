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
    // Under a file-size limit, shortened to what standard error still takes.
    const std::string line = ComplaintLine(sentence);
    std::string text;
    for (std::string_view part : LineInRoom(line, RoomUnderSizeLimit(STDERR_FILENO))) text += part;
    if (!text.empty()) (void)WriteAll(STDERR_FILENO, text);
  }
}

}  // namespace tochki
