/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the events that come out with key codes,
 * modifier flags and mouse positions. The table-driven tests go through decodeAll, which treats
 * its argument as complete input. The split-sequence test drives the decoder by hand, because
 * there the moment of each feed, next and flushPartial decides the result.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console/keys.h"

namespace gm::console {
namespace {

// A fresh decoder per call keeps a partial sequence or a remembered mouse button from leaking into
// the next case. The flush must come before draining: without it a trailing lone Esc would stay
// held back as the possible start of a sequence.
std::vector<InputEvent> decodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.flushPartial();
  std::vector<InputEvent> events;
  while (auto e = decoder.next()) events.push_back(*e);
  return events;
}

struct SequenceCase {
  const char* bytes;
  int code;
};

TEST(KeyDecoder, MapsTerminalSequencesToKeyCodes) {
  // A hex escape swallows the hex digits that follow it, so Esc before 'a', '1' or '0' is written
  // as two adjacent literals.
  const SequenceCase cases[] = {
      // control bytes
      {"\r", key::Enter}, {"\n", key::CtrlEnter}, {"\t", key::Tab}, {"\x7f", key::Backspace},
      {"\x08", key::CtrlBackspace}, {"\x1b", key::Esc}, {"\x17", key::CtrlW}, {"\x19", key::CtrlY},
      {"a", 'a'}, {"Z", 'Z'},
      // cursor and editing keys, xterm and application mode
      {"\x1b[A", key::Up}, {"\x1b[B", key::Down}, {"\x1b[C", key::Right}, {"\x1b[D", key::Left},
      {"\x1bOA", key::Up}, {"\x1b[H", key::Home}, {"\x1b[F", key::End}, {"\x1bOH", key::Home},
      {"\x1b[1~", key::Home}, {"\x1b[4~", key::End}, {"\x1b[7~", key::Home}, {"\x1b[8~", key::End},
      {"\x1b[2~", key::Ins}, {"\x1b[3~", key::Del}, {"\x1b[5~", key::PgUp}, {"\x1b[6~", key::PgDn},
      {"\x1b[Z", key::ShiftTab},
      // with modifiers
      {"\x1b[1;5D", key::CtrlLeft}, {"\x1b[1;5C", key::CtrlRight}, {"\x1b[1;5H", key::CtrlHome},
      {"\x1b[1;5F", key::CtrlEnd}, {"\x1b[3;5~", key::CtrlDel}, {"\x1b[5;5~", key::CtrlPgUp},
      {"\x1b[1;5A", key::CtrlUp}, {"\x1b[1;3B", key::AltDown}, {"\x1b[1;2C", key::Right},
      {"\x1b[27;5;13~", key::CtrlEnter}, {"\x1b[13;5u", key::CtrlEnter}, {"\x1b[27;5;9~", key::CtrlTab},
      {"\x1b[9;5u", key::CtrlTab},
      // function keys: xterm, tmux, Linux console
      {"\x1bOP", 28}, {"\x1bOQ", -1}, {"\x1bOR", -2}, {"\x1bOS", -3}, {"\x1b[15~", -4},
      {"\x1b[17~", -5}, {"\x1b[21~", -9}, {"\x1b[23~", -40}, {"\x1b[24~", -41}, {"\x1b[[A", 28},
      {"\x1b[[E", -4}, {"\x1b[11~", 28},
      {"\x1b[1;2P", -10}, {"\x1b[1;5P", -20}, {"\x1b[1;3P", -30}, {"\x1b[15;2~", -14},
      {"\x1b[21;2~", -19}, {"\x1b[21;5~", -29}, {"\x1b[21;3~", -39}, {"\x1b[23;2~", -42},
      {"\x1b[24;5~", -45}, {"\x1b[24;3~", -47},
      // Alt+key as Esc followed by the key
      {"\x1bs", key::AltS}, {"\x1b" "a", 286}, {"\x1bS", key::AltS}, {"\x1bq", 272}, {"\x1bm", 306},
      {"\x1b" "1", 376}, {"\x1b" "0", 385}, {"\x1b\r", key::AltEnter},
      // Polish letters typed as UTF-8 give their PL852 byte
      {"\xc4\x85", 0xA5}, {"\xc5\x81", 0x9D}, {"\xc5\xbc", 0xBE},
  };
  for (const auto& c : cases) {
    const auto events = decodeAll(c.bytes);
    // Checked before events[0] is touched, and it also catches a sequence that falls apart into
    // several keys.
    ASSERT_EQ(events.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(events[0].code, c.code) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, ReportsModifiersForKeyState) {
  EXPECT_EQ(decodeAll("\x1b[1;2C")[0].modifiers, kShift);
  // The terminal sends one plus a bit sum: 6 = 1 + Shift (1) + Ctrl (4).
  EXPECT_EQ(decodeAll("\x1b[1;6D")[0].modifiers, kShift | kCtrl);
  EXPECT_EQ(decodeAll("\x1bs")[0].modifiers, kAlt);
  EXPECT_EQ(decodeAll("x")[0].modifiers, 0);
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
  KeyDecoder decoder;
  decoder.feed("\x1b[1;");
  EXPECT_FALSE(decoder.next().has_value());
  EXPECT_TRUE(decoder.hasPartial());
  // "5D" completes the pending sequence, while the Esc behind it opens a new one that could still
  // grow, so only one key comes out.
  decoder.feed("5D\x1b");
  EXPECT_EQ(decoder.next()->code, key::CtrlLeft);
  EXPECT_FALSE(decoder.next().has_value());
  decoder.flushPartial();  // the input paused: a lone Esc
  EXPECT_EQ(decoder.next()->code, key::Esc);
  // First half of a two-byte UTF-8 letter; it must wait just as an escape sequence does.
  decoder.feed("\xc5");
  EXPECT_FALSE(decoder.next().has_value());
  decoder.feed("\x9b");
  EXPECT_EQ(decoder.next()->code, 0x98);  // ś
}

TEST(KeyDecoder, DecodesMouseReports) {
  struct MouseCase {
    const char* bytes;
    int code, row, col;
  };
  // SGR reports give column before row, both counted from 1, so "11;6" is row 5, column 10. The
  // X10 form adds 32 to each value: ' ' is button 0 and '!' is position 1, which becomes 0.
  const MouseCase cases[] = {
      {"\x1b[<0;11;6M", key::LeftDown, 5, 10},  {"\x1b[<0;11;6m", key::LeftUp, 5, 10},
      {"\x1b[<2;1;1M", key::RightDown, 0, 0},   {"\x1b[<2;1;1m", key::RightUp, 0, 0},
      {"\x1b[<32;3;4M", key::MoveLeftDown, 3, 2}, {"\x1b[<35;3;4M", key::MouseMove, 3, 2},
      {"\x1b[<64;80;25M", key::WheelForward, 24, 79}, {"\x1b[<65;80;25M", key::WheelBackward, 24, 79},
      {"\x1b[M !!", key::LeftDown, 0, 0},
  };
  for (const auto& c : cases) {
    const auto events = decodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.bytes;
    EXPECT_EQ(events[0], InputEvent::mouse(c.code, c.row, c.col)) << c.bytes;
  }
  // An X10 release does not name its button: the last pressed one is meant.
  const auto pressRelease = decodeAll("\x1b[M\"!!\x1b[M#!!");
  ASSERT_EQ(pressRelease.size(), 2u);
  EXPECT_EQ(pressRelease[0].code, key::RightDown);
  EXPECT_EQ(pressRelease[1].code, key::RightUp);
}

// The sequence in the middle must neither swallow the 'c' behind it nor overtake the letters
// before it.
TEST(KeyDecoder, KeepsOrderAcrossMixedInput) {
  const auto events = decodeAll("ab\x1b[Ac\r");
  std::vector<int> codes;
  for (const auto& e : events) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<int>{'a', 'b', key::Up, 'c', key::Enter}));
}

}  // namespace
}  // namespace gm::console
