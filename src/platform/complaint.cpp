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
    const size_t room = RoomUnderSizeLimit(STDERR_FILENO);
    if (line.size() + 1 <= room) {
      (void)WriteAll(STDERR_FILENO, line + "\n");
    } else if (room > 0) {
      std::string shortened;
      for (std::string_view part : ShortenedLine(line, room - 1)) shortened += part;
      (void)WriteAll(STDERR_FILENO, shortened + "\n");
    }
  }
}

}  // namespace tochki
