// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The batch reader against the terminal's keys, a differential target: the
// same bytes go to BatchIo as standard input and, as typed, to a key
// decoder of the terminal's (each line's bytes, a pause that ends a
// sequence left open, then Enter). Both key streams drive a LineEditor; the
// answers they complete must be the same, line by line, and the batch
// reader must then end the input where the typed keys end. Standard input
// is a file of the bytes, or a non-blocking pipe that a thread fills in
// pieces, so the reader meets reads cut anywhere and EAGAIN. The memory the
// reader holds is sampled as it goes: a line of any length must not grow it.
//
// Input: byte 0 bit 0 the pipe, bits 1..7 the size of the pipe's pieces (at
// least a 4096th of the input); byte 1 how many times the rest is repeated,
// less one, that many times 16 when byte 2's bit 0 is set, up to 256 KiB of
// input in all; the rest the bytes.
#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "fuzz_check.h"
#include "platform/batch_io.h"

namespace {

constexpr size_t kMostInput = size_t{256} << 10;
// What the reader may hold beyond its start: its read buffer and a few keys,
// far below one line of the input's longest.
constexpr size_t kMemoryBound = size_t{64} << 10;

struct InputEnded {
  int error;
};

// The keys of the bytes as typed on the terminal.
std::vector<uint8_t> TypedKeys(std::string_view bytes) {
  tochki::KeyDecoder decoder;
  std::vector<uint8_t> keys;
  auto add = [&keys](const tochki::KeyEvents& events) {
    for (const tochki::KeyEvent& e : events)
      keys.push_back(e.kind == tochki::KeyEvent::Kind::kBreak ? uint8_t{3} : e.code);
  };
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // A CR right before the line's end (LF or the input's end) is dropped.
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (char c : line) add(decoder.Feed(static_cast<uint8_t>(c)));
    if (decoder.Pending()) add(decoder.Quiet());
    keys.push_back(13);
    start = end + 1;
  }
  return keys;
}

struct Answers {
  size_t lines = 0;
  int typed_at_end = 0;
};

// Drives a LineEditor with `next` (a key, or -1 or InputEnded at the end),
// handing each completed answer to `on_line`; samples the memory held
// beyond the start into `peak` when `sample` is set.
template <class Next, class OnLine>
Answers Edit(Next next, OnLine on_line, bool sample, size_t& peak) {
  tochki::Screen screen(80, 25);
  tochki::LineBuffer line;
  tochki::LineEditor editor(line, screen);
  Answers a;
  editor.Begin();
  const size_t base = __sanitizer_get_current_allocated_bytes();
  try {
    for (size_t n = 0;; ++n) {
      const int key = next();
      if (key < 0) break;
      if (sample && n % 512 == 0) {
        const size_t now = __sanitizer_get_current_allocated_bytes();
        peak = std::max(peak, now > base ? now - base : 0);
      }
      if (editor.Key(static_cast<uint8_t>(key))) {
        on_line(a.lines++, std::string_view(reinterpret_cast<const char*>(line.bytes.data()),
                                            static_cast<size_t>(line.end)));
        editor.Begin();
      }
    }
  } catch (const InputEnded&) {
  }
  a.typed_at_end = editor.Typed();
  return a;
}

// Standard input made of `bytes`: a file, or a non-blocking pipe fed by a
// thread in pieces of `piece` bytes.
struct StandardInput {
  int saved = -1;
  std::thread writer;

  StandardInput(const std::string& bytes, bool pipe_mode, size_t piece) {
    saved = dup(STDIN_FILENO);
    if (!pipe_mode) {
      const int fd = memfd_create("batch-input", MFD_CLOEXEC);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
      dup2(fd, STDIN_FILENO);
      close(fd);
      return;
    }
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) std::abort();
    dup2(p[0], STDIN_FILENO);
    close(p[0]);
    (void)fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    writer = std::thread([&bytes, piece, fd = p[1]] {
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, std::min(piece, bytes.size() - at));
        if (n > 0) {
          at += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
          break;
        }
        std::this_thread::yield();
      }
      close(fd);
    });
  }
  ~StandardInput() {
    if (writer.joinable()) writer.join();
    dup2(saved, STDIN_FILENO);
    close(saved);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool pipe_mode = (data[0] & 1) != 0;
  const size_t repeat = (1 + size_t{data[1]}) * ((data[2] & 1) != 0 ? 16 : 1);
  const std::string_view body(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::string bytes;
  for (size_t k = 0; k < repeat && bytes.size() + body.size() <= kMostInput; ++k) bytes += body;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // At most 4096 pieces, so a long input through the pipe stays quick.
  const size_t piece = std::max(1 + (data[0] >> 1) * size_t{37}, bytes.size() / 4096);

  const std::vector<uint8_t> typed = TypedKeys(bytes);
  std::vector<std::string> want_lines;
  size_t at = 0, unused = 0;
  const Answers want =
      Edit([&]() { return at < typed.size() ? int{typed[at++]} : -1; },
           [&](size_t, std::string_view l) { want_lines.emplace_back(l); }, false, unused);

  size_t peak = 0;
  Answers got;
  int ended_with = -1;
  {
    StandardInput in(bytes, pipe_mode, piece);
    tochki::BatchIo io([&ended_with](int error) -> std::string {
      ended_with = error;
      throw InputEnded{error};
    });
    got = Edit([&io]() { return int{io.WaitKey()}; },
               [&](size_t k, std::string_view l) {
                 const std::string_view w =
                     k < want_lines.size() ? std::string_view(want_lines[k]) : "(none)";
                 if (l != w)
                   tochki::fuzz::Fail(("answer " + std::to_string(k + 1)).c_str(), input,
                                      "\"" + tochki::fuzz::Shown(w) + "\"",
                                      "\"" + tochki::fuzz::Shown(l) + "\"");
               },
               true, peak);
  }

  if (ended_with != 0)
    tochki::fuzz::Fail("the input's end", input, "ended, no read error",
                       ended_with < 0 ? "never ended" : "read error " + std::to_string(ended_with));
  if (got.lines != want.lines)
    tochki::fuzz::Fail("answers", input, std::to_string(want.lines), std::to_string(got.lines));
  if (got.typed_at_end != want.typed_at_end)
    tochki::fuzz::Fail("typed at the end", input, std::to_string(want.typed_at_end),
                       std::to_string(got.typed_at_end));
  if (peak > kMemoryBound)
    tochki::fuzz::Fail(
        "memory held while reading", input, "at most " + std::to_string(kMemoryBound) + " bytes",
        std::to_string(peak) + " bytes for " + std::to_string(bytes.size()) + " bytes of input");
  return 0;
}
