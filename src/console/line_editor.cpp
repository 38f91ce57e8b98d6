// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

#include <algorithm>

namespace tochki {

// Edits the new line in place over the previous one: bytes past typed_ stay in the buffer, so
// erased or earlier text can be recalled until something overwrites it.
void LineEditor::Begin() {
  typed_ = 0;
  recall_limit_ = line_.end;
}

bool LineEditor::Key(uint8_t code) {
  switch (code) {
    case 13:
      screen_.Put(13);
      screen_.Put(10);
      // With typed_ at most 126, the pair fits at indexes 126 and 127.
      line_.bytes[typed_] = 13;
      line_.bytes[typed_ + 1] = 10;
      line_.pos = 0;
      line_.end = typed_ + 2;
      return true;
    case 8:
    case 19:
      Erase();
      return false;
    case 27:
    case 1:
      while (Erase()) {
      }
      return false;
    case 4:
      Recall();
      return false;
    case 6:
      while (Recall()) {
      }
      return false;
    default:
      break;
  }
  if (code < 32 || typed_ == LineBuffer::kMaxTyped) return false;  // Ctrl-Z and the rest
  line_.bytes[typed_++] = code;
  screen_.Put(code);
  // Lets text typed past the old end come back after an erase.
  recall_limit_ = std::max(recall_limit_, typed_);
  return false;
}

bool LineEditor::Erase() {
  if (typed_ == 0) return false;
  screen_.Put(8);
  screen_.Put(' ');
  screen_.Put(8);
  --typed_;
  return true;
}

bool LineEditor::Recall() {
  // The old end counts CR LF: after "12" it is 4, and the 13 at index 2 stops the recall.
  if (typed_ >= recall_limit_ || typed_ >= LineBuffer::kMaxTyped || line_.bytes[typed_] < 32) {
    return false;
  }
  screen_.Put(line_.bytes[typed_]);
  ++typed_;
  return true;
}

}  // namespace tochki
