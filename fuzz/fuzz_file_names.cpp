// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Any file name (any bytes) in every message that shows one: a file that
// cannot be written (each step, any errno), two options naming one file,
// and the command line's refusals that quote an argument (an empty or bad
// --seed, an unknown option, an extra operand). Checked, on the message:
// - no control character survives: no C0 byte, no DEL, no C1 control
//   (U+0080..U+009F in UTF-8, or a lone byte 0x80..0x9F, which a terminal
//   of 8-bit characters takes as one);
// - the name is shown as typed: its text with exactly those characters
//   escaped (each byte as a backslash and three octal digits) is in it.
//
// Input: byte 0 picks the message and byte 1 the errno; the rest is the
// name.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "driver/exports.h"
#include "fuzz_check.h"
#include "fuzz_utf8.h"
#include "platform/safe_file.h"

namespace {

using tochki::fuzz::ControlCode;
using tochki::fuzz::Utf8At;

// The first control character of `s` as its offset, or npos.
size_t FirstControl(std::string_view s) {
  for (size_t k = 0; k < s.size();) {
    uint32_t cp = 0;
    const size_t n = Utf8At(s, k, cp);
    if (n == 0) cp = static_cast<unsigned char>(s[k]);
    if (ControlCode(cp)) return k;
    k += n == 0 ? 1 : n;
  }
  return std::string_view::npos;
}

// The name as a message must show it: each byte of a control character as
// a backslash and three octal digits, the rest as it is.
std::string Escaped(std::string_view s) {
  std::string out;
  auto octal = [&out](unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
  };
  for (size_t k = 0; k < s.size();) {
    uint32_t cp = 0;
    size_t n = Utf8At(s, k, cp);
    if (n == 0) {
      n = 1;
      cp = static_cast<unsigned char>(s[k]);
    }
    for (size_t i = 0; i < n; ++i) {
      if (ControlCode(cp)) {
        octal(static_cast<unsigned char>(s[k + i]));
      } else {
        out += s[k + i];
      }
    }
    k += n;
  }
  return out;
}

// FileResult's folder, where it has one (the folder a name's file would be
// created in).
template <class R>
void SetFolder(R& r, const std::string& folder) {
  if constexpr (requires { r.folder; }) r.folder = folder;
}

std::string Refusal(const std::vector<std::string>& args) {
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  std::string program = "tochki";
  argv.push_back(program.data());
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  const tochki::CommandLine cl =
      tochki::ParseCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
  return cl.action == tochki::CommandLine::Action::kRefuse ? cl.error : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // A name is a C string: it ends at a NUL byte, as in argv.
  const std::string name(input.substr(2, input.find('\0', 2) - 2));
  const int errors[] = {EACCES, ENOENT, ENOTDIR, EROFS, ENOSPC, EISDIR, ELOOP, ENAMETOOLONG, EIO};
  const int error = errors[data[1] % (sizeof errors / sizeof errors[0])];

  std::string message;
  std::vector<std::string> shown_names = {name};
  switch (data[0] % 8) {
    case 0:
    case 1:
    case 2:
    case 3: {
      using Step = tochki::FileResult::Step;
      const Step steps[] = {Step::kFolder, Step::kTarget, Step::kCreate, Step::kWrite};
      tochki::FileResult r;
      r.step = steps[data[0] % 4];
      r.error = error;
      const std::string folder = tochki::FolderOf(name);
      SetFolder(r, folder);
      message = tochki::FileFaultText(name, r);
      if (r.step == Step::kFolder || r.step == Step::kCreate) shown_names.push_back(folder);
      break;
    }
    case 4:
      message = tochki::SameFileText("--csv", "--svg", name);
      break;
    case 5:
      message = Refusal({"--seed=" + name});
      break;
    case 6:
      if (name.empty()) return 0;
      message = Refusal({name[0] == '-' ? name : "x" + name});
      shown_names = {name[0] == '-' ? name : "x" + name};
      break;
    default:
      message = Refusal({"--batch", "--", name});
      break;
  }
  // Where the command line did not refuse (a good seed), or quotes only a
  // part (an option's name), only the control characters are looked at.
  const bool whole_name_quoted = data[0] % 8 < 6 || data[0] % 8 == 7;
  if (message.empty()) return 0;

  if (const size_t at = FirstControl(message); at != std::string::npos)
    tochki::fuzz::Fail("a control character in the message", input, "none",
                       "at " + std::to_string(at) + ": " + tochki::fuzz::Shown(message));
  if (!whole_name_quoted) return 0;
  for (const std::string& n : shown_names) {
    if (message.find(Escaped(n)) == std::string::npos)
      tochki::fuzz::Fail("the name as typed, escaped", input, tochki::fuzz::Shown(Escaped(n)),
                         tochki::fuzz::Shown(message));
  }
  return 0;
}
