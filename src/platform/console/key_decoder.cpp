/*
 * Bytes collect in a pending buffer and are decoded from its front, one step at a time. A parser
 * looks at the first byte, picks the control, UTF-8 or escape branch, and answers with a step: an
 * event, bytes to skip, or a sequence that is still incomplete. The decode loop queues events and
 * erases the bytes used, and an incomplete sequence stays in the buffer until more bytes come or a
 * flush forces it out. The key tables share one integer numbering of named keys, which is turned
 * into a key code only after the modifiers are known.
 */
#include "platform/console/key_decoder.h"

#include <array>
#include <charconv>
#include <vector>

#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"

namespace gm::console {

namespace {

constexpr char kEsc = '\x1B';

// The codes of a named key plain and with Shift, Ctrl or Alt.
struct KeyCodes {
  int plain, shift, ctrl, alt;
};

// The order must match the rows of kEditingKeys, which is indexed by these values. F1 must stay
// last, because fn() counts the function keys upward from it.
enum class Named { Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn, F1 };

// The Shift column repeats the plain code, so Shift+Up arrives as Up and only the event's
// modifiers tell the two apart.
constexpr std::array<KeyCodes, 10> kEditingKeys = {{
    {key::Up, key::Up, key::CtrlUp, key::AltUp},
    {key::Down, key::Down, key::CtrlDown, key::AltDown},
    {key::Right, key::Right, key::CtrlRight, key::AltRight},
    {key::Left, key::Left, key::CtrlLeft, key::AltLeft},
    {key::Home, key::Home, key::CtrlHome, key::AltHome},
    {key::End, key::End, key::CtrlEnd, key::AltEnd},
    {key::Ins, key::Ins, key::CtrlIns, key::AltIns},
    {key::Del, key::Del, key::CtrlDel, key::AltDel},
    {key::PgUp, key::PgUp, key::CtrlPgUp, key::AltPgUp},
    {key::PgDn, key::PgDn, key::CtrlPgDn, key::AltPgDn},
}};

KeyCodes functionKey(int n) { return {key::f(n), key::shiftF(n), key::ctrlF(n), key::altF(n)}; }

// Named keys by a number: Named values below F1, F1 + n - 1 for Fn.
KeyCodes codesOf(int named) {
  // F5 is numbered fn(5) = 10 + 5 - 1 = 14, and here 14 - 10 + 1 gives 5 again.
  return named < static_cast<int>(Named::F1) ? kEditingKeys[named] : functionKey(named - static_cast<int>(Named::F1) + 1);
}
constexpr int fn(int n) { return static_cast<int>(Named::F1) + n - 1; }
constexpr int nk(Named k) { return static_cast<int>(k); }

// "CSI n ~" sequences by n (xterm, tmux, the Linux console).
struct TildeKey {
  int number;
  int named;
};
// The numbers have gaps (16 and 22, for instance) and Home and End appear twice, so the table is
// searched by number and not indexed.
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, nk(Named::Home)}, {2, nk(Named::Ins)}, {3, nk(Named::Del)}, {4, nk(Named::End)},
    {5, nk(Named::PgUp)}, {6, nk(Named::PgDn)}, {7, nk(Named::Home)}, {8, nk(Named::End)},
    {11, fn(1)}, {12, fn(2)}, {13, fn(3)}, {14, fn(4)}, {15, fn(5)},
    {17, fn(6)}, {18, fn(7)}, {19, fn(8)}, {20, fn(9)}, {21, fn(10)}, {23, fn(11)}, {24, fn(12)},
}};

// Final letters of "CSI 1;m X" and "SS3 X" sequences.
struct LetterKey {
  char letter;
  int named;
};
constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', nk(Named::Up)}, {'B', nk(Named::Down)}, {'C', nk(Named::Right)}, {'D', nk(Named::Left)},
    {'H', nk(Named::Home)}, {'F', nk(Named::End)}, {'P', fn(1)}, {'Q', fn(2)}, {'R', fn(3)}, {'S', fn(4)},
}};

// xterm's modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl).
std::uint8_t modifiersOf(int param) {
  // Alt and Ctrl have different bits here than in Modifier, so each is mapped by itself. A
  // parameter of 6 gives bits 5, which is Shift and Ctrl; 1 or less means no modifier.
  const int bits = param > 1 ? param - 1 : 0;
  std::uint8_t mods = 0;
  if (bits & 1) mods |= kShift;
  if (bits & 2) mods |= kAlt;
  if (bits & 4) mods |= kCtrl;
  return mods;
}

InputEvent namedKey(int named, std::uint8_t mods) {
  const KeyCodes codes = codesOf(named);
  // One code is chosen when several modifiers are held: Ctrl wins over Alt, and Alt over Shift.
  // The event still carries all of them.
  const int code = (mods & kCtrl) ? codes.ctrl : (mods & kAlt) ? codes.alt : (mods & kShift) ? codes.shift : codes.plain;
  return InputEvent::key(code, mods);
}

// A character key that came with modifiers (modifyOtherKeys, CSI u, Esc+key).
InputEvent characterKey(int ch, std::uint8_t mods) {
  // Enter, Tab, Backspace and Esc have Alt or Ctrl codes of their own that the letter rules below
  // cannot produce, so they are handled first.
  if (ch == '\r' || ch == '\n') return InputEvent::key((mods & kCtrl) ? key::CtrlEnter : (mods & kAlt) ? key::AltEnter : key::Enter, mods);
  if (ch == '\t') {
    const int code = (mods & kCtrl) ? key::CtrlTab : (mods & kAlt) ? key::AltTab : (mods & kShift) ? key::ShiftTab : key::Tab;
    return InputEvent::key(code, mods);
  }
  if (ch == 0x7F || ch == 0x08) return InputEvent::key((mods & kAlt) ? key::AltBackspace : key::Backspace, mods);
  if (ch == kEsc) return InputEvent::key((mods & kAlt) ? key::AltEsc : key::Esc, mods);
  if (mods & kAlt) {
    // key::alt gives 0 for a character without an Alt code. Such a key keeps its own code, so
    // Alt+'.' becomes 46 with kAlt set.
    if (const int code = key::alt(static_cast<char>(ch)); code != 0) return InputEvent::key(code, mods);
  }
  if ((mods & kCtrl) && ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z')) return InputEvent::key(key::ctrl(static_cast<char>(ch)), mods);
  return InputEvent::key(ch, mods);
}

// Splits at semicolons and returns at least one value. from_chars leaves the value at 0 when a
// field is empty or too large, so "1;5" gives {1, 5} and an empty text gives {0}.
std::vector<int> parseParams(std::string_view text) {
  std::vector<int> params;
  while (true) {
    int value = 0;
    const auto semi = text.find(';');
    const auto part = text.substr(0, semi);
    std::from_chars(part.data(), part.data() + part.size(), value);
    params.push_back(value);
    if (semi == std::string_view::npos) break;
    text.remove_prefix(semi + 1);
  }
  return params;
}

// A parameter that is absent and one that is 0 both mean the default.
int param(const std::vector<int>& params, std::size_t i, int fallback) {
  return i < params.size() && params[i] != 0 ? params[i] : fallback;
}

// One step of decoding at the front of the buffer.
struct Step {
  // Event and Skip steps must have a length of at least 1, or the loop in decode() would never
  // end. Incomplete uses up nothing.
  enum Kind { Event, Skip, Incomplete } kind;
  std::size_t length = 0;
  InputEvent event{};
};

Step incomplete() { return Step{Step::Incomplete, 0, {}}; }
Step skip(std::size_t n) { return Step{Step::Skip, n, {}}; }
Step event(std::size_t n, InputEvent e) { return Step{Step::Event, n, e}; }

// A parser is made anew for each decode() call, so the last pressed button lives in the decoder
// and is reached by reference. That is how the const methods can still update it.
class Parser {
 public:
  explicit Parser(int& lastMouseButton) : lastButton_(lastMouseButton) {}

  Step parse(std::string_view in) const {
    // Needs at least one byte; decode() calls this only while the buffer is not empty.
    const auto b = static_cast<unsigned char>(in[0]);
    if (b == kEsc) return escape(in);
    if (b >= 0x80) return utf8(in);
    return control(b);
  }

 private:
  static Step control(unsigned char b) {
    // Tab (9) and Enter (13) must be caught before the rule for 1..26 below, which would give the
    // same codes but mark them with Ctrl.
    switch (b) {
      case 0x7F: return event(1, InputEvent::key(key::Backspace));
      case 0x08: return event(1, InputEvent::key(key::CtrlBackspace, kCtrl));
      case '\r': return event(1, InputEvent::key(key::Enter));
      case '\n': return event(1, InputEvent::key(key::CtrlEnter, kCtrl));
      case '\t': return event(1, InputEvent::key(key::Tab));
      // A zero byte is dropped because code 0 means "no key" to the readers of the keyboard.
      case 0x00: return skip(1);
      default: break;
    }
    if (b <= 26) return event(1, InputEvent::key(b, kCtrl));
    if (b >= 'A' && b <= 'Z') return event(1, InputEvent::key(b, kShift));
    return event(1, InputEvent::key(b));
  }

  static Step utf8(std::string_view in) {
    const auto b = static_cast<unsigned char>(in[0]);
    // The lead byte tells the length. A stray continuation byte (0x80..0xBF) counts as length 1
    // and is skipped, so decoding picks up again at the next character.
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n == 1) return skip(1);
    if (in.size() < n) return incomplete();
    const std::string pl = codepage::pl852FromUtf8(in.substr(0, n));
    // A character that does not become exactly one PL852 byte, or that comes back as '?', is
    // dropped whole.
    if (pl.size() != 1 || (pl[0] == '?' && in.substr(0, n) != "?")) return skip(n);
    return event(n, InputEvent::key(static_cast<unsigned char>(pl[0])));
  }

  Step escape(std::string_view in) const {
    if (in.size() < 2) return incomplete();
    if (in[1] == '[') return csi(in);
    if (in[1] == 'O') {
      if (in.size() < 3) return incomplete();
      return letterKey(3, in[2], 1);
    }
    // Only the first Esc is used up, since the second may start a sequence: Esc Esc [ A gives Esc
    // and then Up.
    if (in[1] == kEsc) return event(1, InputEvent::key(key::Esc));
    const auto c = static_cast<unsigned char>(in[1]);
    // The Esc stands alone here, and the UTF-8 character after it is decoded in the next step.
    if (c >= 0x80) return event(1, InputEvent::key(key::Esc));
    return event(2, characterKey(c, kAlt));
  }

  static Step letterKey(std::size_t length, char letter, int modifierParam) {
    if (letter == 'M') return event(length, InputEvent::key(key::Enter));
    for (const auto& k : kLetterKeys)
      if (k.letter == letter) return event(length, namedKey(k.named, modifiersOf(modifierParam)));
    return skip(length);
  }

  Step csi(std::string_view in) const {
    if (in.size() < 3) return incomplete();
    // This test must come before the general scan, which would take 'M' as the final byte and
    // leave the three raw mouse bytes to be read as typed keys.
    if (in[2] == 'M') return x10Mouse(in);
    if (in[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
      if (in.size() < 4) return incomplete();
      const int n = in[3] - 'A' + 1;
      return n >= 1 && n <= 5 ? event(4, namedKey(fn(n), 0)) : skip(4);
    }
    // Runs over the bytes 0x20..0x3F to the final byte. For Esc [ 1 ; 5 A it stops at index 5, so
    // the length is 6 and the body "1;5"; parameter 5 means Ctrl, and the result is CtrlUp.
    std::size_t end = 2;
    while (end < in.size() && static_cast<unsigned char>(in[end]) >= 0x20 && static_cast<unsigned char>(in[end]) <= 0x3F) ++end;
    // An unfinished sequence normally waits for more input, but once over 32 bytes are buffered
    // without a final byte they are all dropped, so that the buffer cannot grow without end.
    if (end == in.size()) return in.size() > 32 ? skip(in.size()) : incomplete();
    const char final = in[end];
    const std::size_t length = end + 1;
    std::string_view body = in.substr(2, end - 2);
    if (!body.empty() && body[0] == '<') return sgrMouse(length, body.substr(1), final);
    const auto params = parseParams(body);
    switch (final) {
      case '~': return tilde(length, params);
      case 'u': return event(length, characterKey(param(params, 0, 0), modifiersOf(param(params, 1, 1))));
      case 'Z': return event(length, InputEvent::key(key::ShiftTab, kShift));
      default: return letterKey(length, final, param(params, 1, 1));
    }
  }

  static Step tilde(std::size_t length, const std::vector<int>& params) {
    const int number = param(params, 0, 0);
    const std::uint8_t mods = modifiersOf(param(params, 1, 1));
    // Here the key is the third parameter: 27;5;9 is Tab with Ctrl and gives CtrlTab.
    if (number == 27) return event(length, characterKey(param(params, 2, 0), mods));  // modifyOtherKeys
    for (const auto& k : kTildeKeys)
      if (k.number == number) return event(length, namedKey(k.named, mods));
    return skip(length);
  }

  Step x10Mouse(std::string_view in) const {
    if (in.size() < 6) return incomplete();
    // Each value is sent as one byte with 32 added, and the cells count from 1, so a column byte
    // of 33 is column 0.
    const int b = static_cast<unsigned char>(in[3]) - 32;
    const int col = static_cast<unsigned char>(in[4]) - 33;
    const int row = static_cast<unsigned char>(in[5]) - 33;
    return event(6, mouse(b, row, col, (b & 3) == 3));
  }

  Step sgrMouse(std::size_t length, std::string_view body, char final) const {
    const auto params = parseParams(body);
    if (params.size() < 3 || (final != 'M' && final != 'm')) return skip(length);
    // The fields are button, column and row, with cells counted from 1. "0;10;5" ending in 'm' is
    // the left button released at row 4, column 9.
    return event(length, mouse(params[0], params[2] - 1, params[1] - 1, final == 'm'));
  }

  // A mouse report: b holds the button (0 left, 1 middle, 2 right, 3 none),
  // 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel.
  InputEvent mouse(int b, int row, int col, bool release) const {
    std::uint8_t mods = 0;
    if (b & 4) mods |= kShift;
    if (b & 8) mods |= kAlt;
    if (b & 16) mods |= kCtrl;
    const int button = b & 3;
    int code;
    // Wheel and motion are tested before release, because an X10 report of plain movement (32 + 3
    // = 35) also has the low bits that mark a release.
    if (b & 64) {
      code = button == 0 ? key::WheelForward : key::WheelBackward;
    } else if (b & 32) {
      constexpr int moves[] = {key::MoveLeftDown, key::MoveMiddleDown, key::MoveRightDown, key::MouseMove};
      code = moves[button];
    } else if (release) {
      // Button 3 does not say which button went up, so the last one pressed is taken. Only 0..2
      // are ever stored there, which keeps the index inside ups.
      const int released = button == 3 ? lastButton_ : button;
      constexpr int ups[] = {key::LeftUp, key::MiddleUp, key::RightUp};
      code = ups[released];
    } else {
      constexpr int downs[] = {key::LeftDown, key::MiddleDown, key::RightDown, key::MouseMove};
      code = downs[button];
      if (button != 3) lastButton_ = button;
    }
    return InputEvent::mouse(code, row, col, mods);
  }

  int& lastButton_;
};

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  decode(false);
}

std::optional<InputEvent> KeyDecoder::next() {
  if (ready_.empty()) return std::nullopt;
  InputEvent e = ready_.front();
  ready_.pop_front();
  return e;
}

void KeyDecoder::flushPartial() { decode(true); }

void KeyDecoder::decode(bool force) {
  Parser parser(lastMouseButton_);
  while (!pending_.empty()) {
    Step step = parser.parse(pending_);
    if (step.kind == Step::Incomplete) {
      // The bytes stay in the buffer, and the next feed() parses the sequence again from its
      // start.
      if (!force) return;
      // The input paused inside a sequence: its first byte stands alone.
      step = pending_[0] == kEsc ? event(1, InputEvent::key(key::Esc)) : skip(1);
    }
    if (step.kind == Step::Event) ready_.push_back(step.event);
    // After a forced step the loop goes on with what remains, so a flushed Esc [ gives Esc and
    // then '[' as an ordinary key.
    pending_.erase(0, step.length);
  }
}

}  // namespace gm::console
