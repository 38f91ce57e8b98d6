// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The console operations that every phase uses, and their check:
//   WriteStr, WriteLine   text onto the screen through a 128-byte buffer
//   ReadReal, ReadCount   one number from the typed input, rest of line dropped
//   WaitEnter             discard the typed input up to the next line end
//   CheckConsole          stop the run with InOutRes at the caller's site
// PollBreak runs after every key taken and every piece of output; a pending
// Ctrl-Break echoes "^C" CR LF and ends the run with 255.
//
// Reads take their bytes from the LineBuffer; when it is used up the line
// editor takes a new line, key by key, each key's echo shown as one piece of
// output. An operation does nothing while InOutRes is not 0 (a read yields 0).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "base/site.h"
#include "console/console_io.h"
#include "console/line_editor.h"
#include "console/number_syntax.h"
#include "console/screen.h"
#include "real/real.h"

namespace tochki {

class Console {
 public:
  static constexpr int kOutputBuffer = 128;
  static constexpr int kRealToken = 64;   // longest token ReadReal converts
  static constexpr int kCountToken = 32;  // longest token ReadCount converts

  Console(Screen& screen, ConsoleIo& io) : screen_(screen), io_(io), editor_(line_, screen) {}

  void WriteStr(std::string_view text);
  void WriteLine(std::string_view text = {});
  Real ReadReal();
  int32_t ReadCount();
  void WaitEnter();
  void CheckConsole(Site site = Site::Here());

  void ClrScr();  // does not poll

  // The screen `draw` makes (ConsoleIo::ShowOwnScreen) until Enter is
  // pressed; other keys are passed over, unechoed. A Ctrl-Break ends the run
  // as on every screen: "^C" and a line end after it, exit code 255.
  void WaitEnterOnOwnScreen(const ConsoleIo::OwnScreen& draw);
  void PollBreak();

  int InOutRes() const { return in_out_res_; }
  // Told when ReadReal or ReadCount refuses its answer (InOutRes 106),
  // before the caller's check stops the run: the word typed (the token and
  // what follows it up to a blank: a word longer than the token is
  // kTooLong when the whole of it is a number), why the number syntax
  // refused it, and whether a whole number was asked for. The batch run
  // names the answer on standard error.
  struct Refusal {
    std::string_view word;
    NumberFault fault;
    bool whole_number;
  };
  using RefusedHook = std::function<void(const Refusal& refusal)>;
  void OnRefused(RefusedHook hook) { on_refused_ = std::move(hook); }
  LineBuffer& Line() { return line_; }

 private:
  void Write(std::string_view bytes);
  void Flush();
  void TakeLine();
  void SkipBlanks();
  std::string_view Token(int limit);
  void Refuse(std::string_view token, NumberFault fault, bool whole_number);
  void DiscardLine();

  Screen& screen_;
  ConsoleIo& io_;
  LineBuffer line_;
  LineEditor editor_;
  int in_out_res_ = 0;
  RefusedHook on_refused_;
  std::array<char, kOutputBuffer> out_{};
  int out_len_ = 0;
  std::array<char, kRealToken> token_{};
};

}  // namespace tochki
