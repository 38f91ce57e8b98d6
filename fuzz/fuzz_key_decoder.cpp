// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Terminal bytes through the KeyDecoder. Byte 0 of the input picks one of two
// modes.
//
// Raw mode (byte 0 even): the rest is the byte stream, with quiet periods
// marked in it: 0xFE followed by 0xFE is the byte 0xFE itself; 0xFE followed
// by any other byte is a quiet period (Quiet() when the decoder is Pending())
// and then that byte; a 0xFE at the very end is a final quiet period. The
// stream ends with a quiet period in any case, as a waiting reader would
// after its timeout. Checked:
//   - at most two events per call, and Quiet() on a pending decoder gives
//     exactly one key and leaves it not pending;
//   - a byte below 128 other than ESC fed to a decoder in its ground state
//     (not Pending()) gives exactly its own key (CR and LF 13, DEL and BS 8,
//     Ctrl-C a Break);
//   - the ground state keeps nothing: starting a fresh decoder at points
//     where the first one is not pending (chosen by the input) gives the
//     same events in the same order.
//
// Sequence mode (byte 0 odd): the rest is a recipe for a stream of whole
// keys, each with its expected events: printable ASCII, control bytes, CSI
// and SS3 sequences of every length up to the limit, code page 866
// characters as UTF-8, characters outside the code page, stray continuation
// bytes, a lone ESC then a quiet period, Alt+printable. The decoder must give
// exactly the expected events: no byte lost, none invented.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp866.h"
#include "console/key_decoder.h"
#include "fuzz_check.h"

namespace {

using tochki::KeyDecoder;
using tochki::KeyEvent;
using tochki::KeyEvents;

// One item of the stream: a byte or a quiet period.
struct Item {
  bool quiet = false;
  uint8_t byte = 0;
};

std::string Show(const std::vector<KeyEvent>& events) {
  std::string s = "[";
  for (const KeyEvent& e : events) {
    if (s.size() > 1) s += ' ';
    s += e.kind == KeyEvent::Kind::kBreak ? "BRK" : std::to_string(e.code);
  }
  return s + "]";
}

struct Run {
  std::string_view input;
  std::vector<KeyEvent> events;

  void Take(const KeyEvents& out) {
    if (out.count < 0 || out.count > 2)
      tochki::fuzz::Fail("event count", input, "0..2", std::to_string(out.count));
    for (const KeyEvent& e : out) {
      if (e.kind != KeyEvent::Kind::kKey && e.kind != KeyEvent::Kind::kBreak)
        tochki::fuzz::Fail("event kind", input, "key or break", std::to_string(int(e.kind)));
      events.push_back(e);
    }
  }
  // A quiet period as the console's reader has it: only while pending.
  void Quiet(KeyDecoder& d) {
    if (!d.Pending()) return;
    KeyEvents out = d.Quiet();
    if (out.count != 1 || out.items[0].kind != KeyEvent::Kind::kKey)
      tochki::fuzz::Fail("Quiet() on a pending decoder", input, "one key",
                         std::to_string(out.count) + " events");
    if (d.Pending()) tochki::fuzz::Fail("pending after Quiet()", input, "no", "yes");
    Take(out);
  }
};

KeyEvent GroundKey(uint8_t b) {
  if (b == 3) return KeyEvent::Break();
  if (b == 13 || b == 10) return KeyEvent::Key(13);
  if (b == 127 || b == 8) return KeyEvent::Key(8);
  return KeyEvent::Key(b);
}

void RawMode(std::string_view input, const uint8_t* data, size_t size) {
  std::vector<Item> items;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0xFE) {
      items.push_back({false, data[i]});
    } else if (i + 1 < size && data[i + 1] == 0xFE) {
      items.push_back({false, 0xFE});
      ++i;
    } else {
      items.push_back({true, 0});
    }
  }
  items.push_back({true, 0});

  // The first run, one decoder throughout; it notes where it is not pending.
  Run whole{input, {}};
  KeyDecoder d;
  std::vector<size_t> ground;  // item indices before which d is not pending
  for (size_t n = 0; n < items.size(); ++n) {
    if (!d.Pending()) ground.push_back(n);
    const Item& it = items[n];
    if (it.quiet) {
      whole.Quiet(d);
      continue;
    }
    bool was_ground = !d.Pending();
    size_t before = whole.events.size();
    whole.Take(d.Feed(it.byte));
    if (was_ground && it.byte < 0x80 && it.byte != 27) {
      std::vector<KeyEvent> got(whole.events.begin() + static_cast<long>(before),
                                whole.events.end());
      std::vector<KeyEvent> want{GroundKey(it.byte)};
      if (got != want)
        tochki::fuzz::Fail(("byte " + std::to_string(it.byte) + " in the ground state").c_str(),
                           input, Show(want), Show(got));
    }
  }
  if (d.Pending()) tochki::fuzz::Fail("pending at the end", input, "no", "yes");

  // The second run restarts with a fresh decoder at the ground points whose
  // item, by its low bit, asks for it.
  Run pieces{input, {}};
  KeyDecoder fresh;
  size_t g = 0;
  for (size_t n = 0; n < items.size(); ++n) {
    if (g < ground.size() && ground[g] == n) {
      ++g;
      if (items[n].byte & 1) fresh = KeyDecoder();
    }
    if (items[n].quiet) {
      pieces.Quiet(fresh);
    } else {
      pieces.Take(fresh.Feed(items[n].byte));
    }
  }
  if (pieces.events != whole.events)
    tochki::fuzz::Fail("fresh decoder at ground points", input, Show(whole.events),
                       Show(pieces.events));
}

// Sequence mode: a recipe turned into items and the events they must give.
struct Recipe {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  bool Done() const { return at >= size; }
};

void AppendUtf8(char32_t cp, std::vector<Item>& items) {
  auto put = [&](uint32_t b) { items.push_back({false, static_cast<uint8_t>(b)}); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

void SequenceMode(std::string_view input, const uint8_t* data, size_t size) {
  Recipe r{data, size};
  std::vector<Item> items;
  std::vector<KeyEvent> want;
  auto byte = [&](uint8_t b) { items.push_back({false, b}); };
  while (!r.Done()) {
    uint8_t kind = r.Next();
    uint8_t v = r.Next();
    switch (kind % 9) {
      case 0:
      case 1: {  // printable ASCII
        uint8_t c = static_cast<uint8_t>(32 + v % 95);
        byte(c);
        want.push_back(KeyEvent::Key(c));
        break;
      }
      case 2: {  // a control byte other than ESC, or DEL
        uint8_t c = v % 33 == 32 ? 127 : static_cast<uint8_t>(v % 33);
        if (c == 27) c = 26;
        byte(c);
        want.push_back(GroundKey(c));
        break;
      }
      case 3:
      case 4: {  // CSI (kind 3) or SS3 (kind 4): body of 0..limit bytes, a final byte
        byte(27);
        byte(kind % 9 == 3 ? '[' : 'O');
        int len = v % (KeyDecoder::kMaxSequence + 1);
        for (int n = 0; n < len; ++n) byte(static_cast<uint8_t>(0x20 + r.Next() % 0x20));
        uint8_t final_byte = static_cast<uint8_t>(0x40 + r.Next() % 0x3F);
        if (kind % 9 == 3 && len == 0 && final_byte == '[') {
          // ESC [ [ is the Linux console's F1..F5 and takes one more byte.
          byte('[');
          final_byte = static_cast<uint8_t>('A' + r.Next() % 5);
        }
        byte(final_byte);
        want.push_back(KeyEvent::Key(0));
        break;
      }
      case 5: {  // a code page 866 character, typed as UTF-8: its byte
        uint8_t c = static_cast<uint8_t>(127 + v % 129);
        AppendUtf8(tochki::cp866::kToUnicode[c], items);
        want.push_back(KeyEvent::Key(c));
        break;
      }
      case 6: {  // a character outside the code page, or a stray continuation byte
        if (v & 1) {
          static constexpr char32_t kOutside[] = {0x00E9,  0x20AC,   0x4E2D,
                                                  0x1F600, 0x10FFFF, 0x0100};
          AppendUtf8(kOutside[(v >> 1) % 6], items);
        } else {
          byte(static_cast<uint8_t>(0x80 + (v >> 1) % 0x40));
        }
        want.push_back(KeyEvent::Key(0));
        break;
      }
      case 7:  // ESC alone, then a quiet period: the Esc key
        byte(27);
        items.push_back({true, 0});
        want.push_back(KeyEvent::Key(27));
        break;
      default: {  // Alt+printable (not "[" or "O", which start sequences)
        uint8_t c = static_cast<uint8_t>(32 + v % 95);
        if (c == '[' || c == 'O') c = 'x';
        byte(27);
        byte(c);
        want.push_back(KeyEvent::Key(0));
        break;
      }
    }
  }
  items.push_back({true, 0});

  Run run{input, {}};
  KeyDecoder d;
  for (const Item& it : items) {
    if (it.quiet) {
      run.Quiet(d);
    } else {
      run.Take(d.Feed(it.byte));
    }
  }
  if (run.events != want) {
    std::string stream;
    for (const Item& it : items)
      stream += it.quiet ? std::string("<quiet>") : std::string(1, char(it.byte));
    tochki::fuzz::Fail(("keys of the stream \"" + tochki::fuzz::Shown(stream) + "\"").c_str(),
                       input, Show(want), Show(run.events));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (data[0] & 1) {
    SequenceMode(input, data + 1, size - 1);
  } else {
    RawMode(input, data + 1, size - 1);
  }
  return 0;
}
