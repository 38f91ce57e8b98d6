// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/console.h"

#include "base/stop.h"
#include "console/number_syntax.h"

namespace tochki {

// ---- output -------------------------------------------------------------

void Console::WriteStr(std::string_view text) {
  if (in_out_res_ != 0) return;
  Write(text);
  Flush();
}

void Console::WriteLine(std::string_view text) {
  if (in_out_res_ != 0) return;
  Write(text);
  Write("\r\n");
  Flush();
}

void Console::Write(std::string_view bytes) {
  for (char c : bytes) {
    out_[out_len_++] = c;
    if (out_len_ == kOutputBuffer) Flush();
  }
}

// The buffered bytes go on the screen as one piece of output.
void Console::Flush() {
  screen_.Put(std::string_view(out_.data(), static_cast<size_t>(out_len_)));
  out_len_ = 0;
  io_.Show(screen_);
  PollBreak();
}

void Console::ClrScr() {
  screen_.ClrScr();
  io_.Show(screen_);
}

void Console::WaitEnterOnOwnScreen(const ConsoleIo::OwnScreen& draw) {
  io_.ShowOwnScreen(&draw);
  for (;;) {
    const uint8_t key = io_.WaitKey();
    if (io_.PollBreakKey()) {
      io_.DiscardTypeAhead();
      io_.AddToOwnScreen("^C\r\n");
      ExitProgram(255);
    }
    if (key == 13) return;
  }
}

void Console::PollBreak() {
  if (!io_.PollBreakKey()) return;
  io_.DiscardTypeAhead();
  screen_.Put("^C\r\n");
  io_.Show(screen_);
  ExitProgram(255);
}

void Console::CheckConsole(Site site) {
  if (in_out_res_ != 0) RuntimeStop(in_out_res_, site);
}

// ---- input --------------------------------------------------------------

// The line editor takes a new line; each key is polled for a break before it
// is acted on, and its echo is shown as one piece of output.
void Console::TakeLine() {
  editor_.Begin();
  bool done = false;
  while (!done) {
    uint8_t key = io_.WaitKey();
    PollBreak();
    done = editor_.Key(key);
    io_.Show(screen_);
    PollBreak();
  }
}

// Skips bytes of code 32 or less, taking new lines as the old ones run out.
void Console::SkipBlanks() {
  for (;;) {
    if (line_.UsedUp()) TakeLine();
    if (line_.bytes[line_.pos] > 32) return;
    ++line_.pos;
  }
}

// The bytes up to the first one of code 32 or less (left unread), at most
// `limit` of them; the rest of a longer word stays unread.
std::string_view Console::Token(int limit) {
  int n = 0;
  while (n < limit && !line_.UsedUp() && line_.bytes[line_.pos] > 32) {
    token_[n++] = static_cast<char>(line_.bytes[line_.pos++]);
  }
  return std::string_view(token_.data(), static_cast<size_t>(n));
}

// Every byte up to and including the CR, and the LF after it; a new line is
// taken first if this one is used up.
void Console::DiscardLine() {
  for (;;) {
    if (line_.UsedUp()) TakeLine();
    uint8_t b = line_.bytes[line_.pos++];
    if (b == 13) {
      if (!line_.UsedUp() && line_.bytes[line_.pos] == 10) ++line_.pos;
      return;
    }
  }
}

// InOutRes 106, and the hook told why. A word cut short by the token's
// limit whose whole is a number was refused for its length alone.
void Console::Refuse(std::string_view token, NumberFault fault, bool whole_number) {
  in_out_res_ = 106;
  if (!on_refused_) return;
  const int start = line_.pos - static_cast<int>(token.size());
  int stop = line_.pos;
  while (stop < line_.end && line_.bytes[static_cast<size_t>(stop)] > 32) ++stop;
  const std::string_view word(reinterpret_cast<const char*>(line_.bytes.data()) + start,
                              static_cast<size_t>(stop - start));
  if (word.size() > token.size() && (whole_number ? ParseInt(word).Ok() : ParseReal(word).Ok())) {
    fault = NumberFault::kTooLong;
  }
  on_refused_(Refusal{word, fault, whole_number});
}

Real Console::ReadReal() {
  if (in_out_res_ != 0) return Real();
  SkipBlanks();
  const std::string_view token = Token(kRealToken);
  const ParsedReal r = ParseReal(token);
  if (!r.Ok()) {
    Refuse(token, r.fault, false);
    return Real();
  }
  DiscardLine();
  return r.value;
}

int32_t Console::ReadCount() {
  if (in_out_res_ != 0) return 0;
  SkipBlanks();
  const std::string_view token = Token(kCountToken);
  const ParsedInt r = ParseInt(token);
  if (!r.Ok()) {
    Refuse(token, r.fault, true);
    return 0;
  }
  DiscardLine();
  return r.value;
}

void Console::WaitEnter() {
  if (in_out_res_ != 0) return;
  DiscardLine();
}

}  // namespace tochki
