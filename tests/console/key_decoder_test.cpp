// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The key decoder: a table of terminal byte strings and the key events they
// give, and every split point of the multi-byte keys.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tochki::test {
namespace {

// Takes an int so that the tables can hold both characters and codes above 127, such as 0xA0,
// without a cast at each entry.
constexpr KeyEvent K(int code) {
  return KeyEvent::Key(static_cast<uint8_t>(code));
}
constexpr KeyEvent kBrk = KeyEvent::Break();

// A break prints as a word, so it cannot be mistaken in a failure message for a key with code 3.
std::string Str(const KeyEvent& e) {
  return e.kind == KeyEvent::Kind::kBreak ? "Break" : std::to_string(e.code);
}

// Feeds one byte at a time, as the split-point test does, and keeps the events in order. The
// decoder comes in by reference so that the caller can ask afterwards whether it still waits for
// bytes.
std::vector<KeyEvent> Decode(KeyDecoder& d, const std::string& bytes, bool quiet_after) {
  std::vector<KeyEvent> got;
  for (char b : bytes) {
    for (KeyEvent e : d.Feed(static_cast<uint8_t>(b))) got.push_back(e);
  }
  if (quiet_after) {
    for (KeyEvent e : d.Quiet()) got.push_back(e);
  }
  return got;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool quiet_after;  // the terminal then stays quiet for the escape wait
  std::vector<KeyEvent> events;
};

// Stands above kCases because that table copies it while being initialised, and initialisation
// follows the order in the file. Of its 40 ones, 32 are body bytes and the 33rd is used up by
// giving up, which leaves seven ones and the A as typed keys.
const std::string kLongCsi = "\x1b[" + std::string(40, '1') + "A";

// K(0) stands for a key without a code page 866 code, such as a cursor key, an Alt combination or
// a broken UTF-8 sequence. A byte that cuts a sequence short still counts itself: D0 then 'a'
// gives 0 and 'a'. Some literals are split because a hex escape would otherwise swallow the next
// hex digit, and those with a zero byte carry an explicit length.
const DecodeCase kCases[] = {
    {"EnterKeys", "\r\n", false, {K(13), K(13)}},
    {"BackspaceKeys", "\x7f\b\x13", false, {K(8), K(8), K(19)}},
    {"ControlBytesKeepTheirCodes",
     std::string("\x01\x04\x06\x1a\t\x00\x1c", 7),
     false,
     {K(1), K(4), K(6), K(26), K(9), K(0), K(28)}},
    {"CtrlCIsABreak",
     "a\x03"
     "b",
     false,
     {K('a'), kBrk, K('b')}},
    {"PrintableAscii", " 9Az~", false, {K(' '), K('9'), K('A'), K('z'), K('~')}},
    {"LoneEscByTimeout", "\x1b", true, {K(27)}},
    {"CursorKeys", "\x1b[A\x1b[1;5D\x1bOB", false, {K(0), K(0), K(0)}},
    {"FunctionKeys", "\x1bOP\x1b[15~\x1b[24;2~", false, {K(0), K(0), K(0)}},
    {"BracketedPasteMarkers", "\x1b[200~5\x1b[201~", false, {K(0), K('5'), K(0)}},
    {"MouseReport", "\x1b[<0;12;5M", false, {K(0)}},
    {"LinuxConsoleFunctionKeys", "\x1b[[A\x1b[[E", false, {K(0), K(0)}},
    {"Ss3EndsAtABracket", "\x1bO[R", false, {K(0), K('R')}},
    {"AltDigit",
     "\x1b"
     "1",
     false,
     {K(0)}},
    {"AltLetterThenLetter", "\x1bxy", false, {K(0), K('y')}},
    {"AltCyrillicLetterIsOneKey", "\x1b\xd0\xb0", false, {K(0)}},
    {"AltEnter", "\x1b\r", false, {K(0)}},
    {"AltEscByTimeout", "\x1b\x1b", true, {K(0)}},
    {"AltBeforeCursorKey", "\x1b\x1b[A", false, {K(0)}},
    {"CtrlCAfterEscStillBreaks", "\x1b\x03", false, {kBrk}},
    {"CyrillicLetters", "аяАЯЁё", false, {K(0xA0), K(0xEF), K(0x80), K(0x9F), K(0xF0), K(0xF1)}},
    {"ThreeByteCharacters", "№█░", false, {K(0xFC), K(0xDB), K(0xB0)}},
    {"NoBreakSpace", "\xc2\xa0", false, {K(0xFF)}},
    {"CharactersOutsideTheCodePage", "é€😀☺", false, {K(0), K(0), K(0), K(0)}},
    {"StrayContinuationByte",
     "\x80"
     "a",
     false,
     {K(0), K('a')}},
    {"InvalidLeadBytes", "\xc0\xff", false, {K(0), K(0)}},
    {"TruncatedBeforeAscii",
     "\xd0"
     "a",
     false,
     {K(0), K('a')}},
    {"TruncatedByTimeout", "\xe2\x84", true, {K(0)}},
    {"OverlongForm", "\xe0\x80\x80", false, {K(0), K(0), K(0)}},
    {"Surrogate", "\xed\xa0\x80", false, {K(0), K(0), K(0)}},
    {"BeyondUnicode", "\xf4\x90\x80\x80", false, {K(0), K(0), K(0), K(0)}},
    {"CtrlCInsideUtf8", "\xd0\x03", false, {K(0), kBrk}},
    {"CtrlCInsideSequence", "\x1b[1\x03", false, {K(0), kBrk}},
    {"EnterEndsAnUnfinishedSequence", "\x1b[\r", false, {K(0), K(13)}},
    {"UnfinishedSequenceByTimeout", "\x1b[1;", true, {K(0)}},
    // 32 body bytes are read; the 33rd gives up, and the rest is typed keys.
    {"OverlongSequenceIsCut",
     kLongCsi,
     false,
     {K(0), K('1'), K('1'), K('1'), K('1'), K('1'), K('1'), K('1'), K('A')}},
    {"QuietWithNothingPending", "a", true, {K('a')}},
};

class KeyDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

// Each case starts with a fresh decoder and must leave it idle, so input that ends in the middle
// of a key needs quiet_after set.
TEST_P(KeyDecoderTable, GivesTheKeyEvents) {
  const DecodeCase& c = GetParam();
  KeyDecoder d;
  std::vector<KeyEvent> got = Decode(d, c.bytes, c.quiet_after);
  // Both lists are compared as text so that a failure shows the whole sequences, for example "0 53
  // 0 " for a pasted 5 between its markers.
  std::string want_s, got_s;
  for (const KeyEvent& e : c.events) want_s += Str(e) + " ";
  for (const KeyEvent& e : got) got_s += Str(e) + " ";
  EXPECT_EQ(got_s, want_s);
  EXPECT_FALSE(d.Pending());
}

// Names each instance after its table entry instead of its index, so a failing case can be found
// and run by name.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoderTable, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Multi-byte keys split at every point: nothing comes out early and the
// decoder says it is waiting; the last byte gives the one key. A pause at a
// split point ends the key there: Esc after a lone ESC, else a key 0.
TEST(KeyDecoder, EverySplitPointOfEachSequence) {
  struct Whole {
    std::string bytes;
    int code;
  };
  // Each entry must be exactly one key: the loop expects silence up to the last byte and a single
  // event from it. Input that gives two events, such as a letter after an Alt key, belongs in
  // kCases instead.
  const Whole wholes[] = {
      {"\x1b[A", 0},
      {"\x1b[1;5A", 0},
      {"\x1b[200~", 0},
      {"\x1b[15~", 0},
      {"\x1bOP", 0},
      {"\x1b"
       "1",
       0},
      {"\x1b\xd0\xb0", 0},
      {"\x1b\x1b[A", 0},
      {"\xd0\xb0", 0xA0},
      {"\xe2\x84\x96", 0xFC},
      {"\xf0\x9f\x98\x80", 0},
  };
  for (const Whole& w : wholes) {
    SCOPED_TRACE(testing::PrintToString(w.bytes));
    KeyDecoder d;
    // Stops before the last byte, which is fed after the loop. Written as k + 1 < size so that the
    // unsigned size is never decremented.
    for (size_t k = 0; k + 1 < w.bytes.size(); ++k) {
      EXPECT_TRUE(d.Feed(static_cast<uint8_t>(w.bytes[k])).Empty()) << "after byte " << k;
      EXPECT_TRUE(d.Pending());
      // The pause is tried on a copy because Quiet ends the pending key; the original keeps its
      // state and goes on to the next byte.
      KeyDecoder paused = d;
      std::vector<KeyEvent> q;
      for (KeyEvent e : paused.Quiet()) q.push_back(e);
      // For ESC [ A, a pause after the first byte gives 27 and one after the bracket gives 0. ESC
      // ESC also gives 0 after its second byte, since k is then 1. An unfinished UTF-8 character
      // gives 0 at every split.
      int want = (k == 0 && w.bytes[0] == '\x1b') ? 27 : 0;
      EXPECT_EQ(q, std::vector<KeyEvent>{K(want)}) << "pause after byte " << k;
      EXPECT_FALSE(paused.Pending());
    }
    KeyEvents last = d.Feed(static_cast<uint8_t>(w.bytes.back()));
    // Asserted, not just expected, because the next line reads the first item.
    ASSERT_EQ(last.count, 1);
    EXPECT_EQ(last.items[0], K(w.code));
    EXPECT_FALSE(d.Pending());
  }
}

}  // namespace
}  // namespace tochki::test
