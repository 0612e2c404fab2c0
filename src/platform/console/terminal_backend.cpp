/*
 * Drawing goes through curses while input bypasses it: poll() reads raw bytes from standard input,
 * feeds them to the decoder and hands out one event at a time. The same loop notices ending
 * signals and size changes, so both are acted on only while the program waits for input. present()
 * keeps a pointer to the screen it drew, which poll() draws again after a resize, so that screen
 * must outlive the polling. It also sets tooSmall_, on which poll() decides whether events are
 * delivered.
 */
#include "platform/console/terminal_backend.h"

#include "platform/console/glyphs.h"
#include "platform/console/keys.h"
#include "platform/console/screen.h"
#include "platform/xbase/program_end.h"

// curses defines macros (scroll, clear, move ...) that clash with names of
// the console: it comes after the console's headers.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

namespace gm::console {

namespace {

constexpr std::chrono::milliseconds kEscapeGap{30};
// The longest single wait inside poll(), so a resize is noticed within about 100 ms even when no
// key is pressed and no timeout was given.
constexpr std::chrono::milliseconds kResizeCheck{100};
constexpr std::chrono::milliseconds kDoubleClickGap{400};
// Mouse: button press and release, motion while a button is down, SGR form.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// PC colour numbers (blue = 1, red = 4) to curses ones (red = 1, blue = 4).
constexpr std::array<short, 8> kCursesColor = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                               COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::array<wchar_t, 256> makeGlyphTable() {
  std::array<wchar_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<wchar_t>(screenGlyph(static_cast<unsigned char>(b)));
  return table;
}

void writeToTerminal(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  // Only the character type category is replaced; the other categories stay as the environment set
  // them.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The terminal's string capability, or nothing when it has none.
std::string capability(const char* name) {
  const char* text = tigetstr(name);
  // tigetstr() answers null for a capability the terminal lacks and -1 for a name that is not a
  // string capability; both become an empty string, which can be joined harmlessly.
  return text == nullptr || text == reinterpret_cast<const char*>(-1) ? std::string() : std::string(text);
}

// What gives the terminal back after a crash, when endwin() cannot run:
// mouse reports off, plain attributes, the cursor shown, the normal screen.
std::string leaveBytes() {
  return std::string(kMouseOff) + capability("sgr0") + capability("cnorm") + capability("rmcup") + "\r\n";
}

constexpr const char* kWhatIsNeeded = "; gm potrzebuje terminala pełnoekranowego co najmniej 80x25 (np. TERM=xterm)";

}  // namespace

std::optional<std::string> terminalRefusal() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return std::string("gm: nie ustawiono typu terminala (zmienna TERM)") + kWhatIsNeeded;
  int found = 0;
  if (setupterm(name, STDOUT_FILENO, &found) != OK)
    return std::string("gm: nieznany typ terminala \"") + name + "\" (zmienna TERM)" + kWhatIsNeeded;
  // tigetflag() gives 1 only for a set flag, 0 or -1 otherwise, so just a terminal described as
  // hardcopy is turned away here.
  const bool placesCursor = !capability("cup").empty() && tigetflag("hc") <= 0;
  // Frees the description loaded for this check, since initscr() loads its own. It must follow the
  // last capability query, which reads from it.
  del_curterm(cur_term);
  if (!placesCursor) return std::string("gm: terminal \"") + name + "\" nie ustawia kursora na ekranie" + kWhatIsNeeded;
  return std::nullopt;
}

TerminalBackend::TerminalBackend() {
  useUtf8Locale();
  // Taken before initscr() and raw() alter the modes, because these are what the signal handlers
  // put back.
  termios modes{};
  ::tcgetattr(STDIN_FILENO, &modes);
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    // Sixteen by sixteen shades need 256 pairs, numbered 1 to 256 because curses keeps pair 0 for
    // itself, hence more than 256 in all.
    sixteenColors_ = COLORS >= 16 && COLOR_PAIRS > 256;
    const int shades = sixteenColors_ ? 16 : 8;
    for (int fg = 0; fg < shades; ++fg)
      for (int bg = 0; bg < shades; ++bg) {
        // The low three bits are translated and the bright bit is added back: 12 gives 4, which is
        // COLOR_RED (1), plus 8, so curses colour 9.
        const short cf = static_cast<short>(kCursesColor[fg & 7] + (fg & 8));
        const short cb = static_cast<short>(kCursesColor[bg & 7] + (bg & 8));
        init_pair(pairOf(fg, bg), cf, cb);
      }
  }
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  // Must come after initscr(), as leaveBytes() looks up capabilities in the terminal description
  // loaded there.
  signals_ = std::make_unique<TerminalSignals>(modes, leaveBytes());
  writeToTerminal(kMouseOn);
}

TerminalBackend::~TerminalBackend() {
  writeToTerminal(kMouseOff);
  mousemask(0, nullptr);
  endwin();
  // The handlers go last, so a crash during endwin() still restores the terminal.
  signals_.reset();
}

short TerminalBackend::pairOf(int fg, int bg) const {
  // Foreground 15 on background 1 is pair 1 + 240 + 1 = 242 with sixteen colours, but 1 + 56 + 1 =
  // 58 with eight, where the bright bits are dropped.
  return sixteenColors_ ? static_cast<short>(1 + fg * 16 + bg) : static_cast<short>(1 + (fg & 7) * 8 + (bg & 7));
}

void TerminalBackend::drawTooSmall() {
  erase();
  curs_set(0);
  wchar_t text[96];
  std::swprintf(text, sizeof text / sizeof text[0], L"Powiększ okno terminala do 80x25 (teraz %dx%d)", COLS, LINES);
  mvaddnwstr(0, 0, text, COLS);
  refresh();
}

void TerminalBackend::present(const Screen& screen) {
  // Stored before the size check, so that a screen that did not fit can be drawn once the terminal
  // grows.
  lastScreen_ = &screen;
  tooSmall_ = LINES < Screen::kRows || COLS < Screen::kCols;
  if (tooSmall_) {
    drawTooSmall();
    return;
  }
  static const std::array<wchar_t, 256> glyphs = makeGlyphTable();
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.at(row, col);
      const wchar_t text[2] = {glyphs[cell.ch], L'\0'};
      // With eight colours pairOf() loses the bright bit, so bold carries it for the foreground.
      const attr_t attrs = (!sixteenColors_ && (cell.attr.fg & 8)) ? A_BOLD : A_NORMAL;
      cchar_t cc;
      setcchar(&cc, text, attrs, has_colors() ? pairOf(cell.attr.fg, cell.attr.bg) : 0, nullptr);
      mvadd_wch(row, col, &cc);
    }
  }
  const CursorShape shape = screen.cursorShape();
  curs_set(shape == CursorShape::None ? 0 : shape == CursorShape::Normal ? 1 : 2);
  move(screen.cursorRow(), screen.cursorCol());
  refresh();
}

bool TerminalBackend::checkResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resizeterm(size.ws_row, size.ws_col);
  // Forces the next refresh to repaint the whole terminal, whose contents may have shifted with
  // the resize.
  clear();
  return true;
}

bool TerminalBackend::readInput(std::chrono::milliseconds wait) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  // A timeout (0) and an error such as interruption by a signal (-1) both count as no input;
  // poll() then goes round and checks for the signal.
  if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  char bytes[256];
  const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (n <= 0) return false;
  decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  return true;
}

InputEvent TerminalBackend::markDoubleClick(InputEvent event) {
  // Other events leave lastClick_ alone, so the button release between two presses does not break
  // the pair.
  if (event.code != key::LeftDown && event.code != key::RightDown) return event;
  const auto now = Clock::now();
  const bool twice = lastClick_.code == event.code && lastClick_.row == event.mouseRow &&
                     lastClick_.col == event.mouseCol && now - lastClick_.when < kDoubleClickGap;
  // A completed pair is forgotten, so three quick presses give a single, a double and a single
  // again, not two doubles.
  lastClick_ = twice ? Click{} : Click{event.code, event.mouseRow, event.mouseCol, now};
  if (twice) event.code = event.code == key::LeftDown ? key::LeftDouble : key::RightDouble;
  return event;
}

std::optional<InputEvent> TerminalBackend::poll(Timeout timeout) {
  const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
  while (true) {
    // Checked before decoded events, so queued keys cannot delay the end of the program.
    if (const int signal = receivedEndingSignal())
      xbase::endProgram({128 + signal, xbase::ProgramEnd::Cause::Signal});
    if (auto event = decoder_.next()) {
      // While the terminal is too small the screen is hidden: keys are dropped.
      if (!tooSmall_) return markDoubleClick(*event);
      continue;
    }
    // A lone Escape byte may begin a longer sequence, so the rest gets 30 ms to arrive before the
    // partial input is settled as it stands.
    if (decoder_.hasPartial()) {
      if (!readInput(kEscapeGap)) decoder_.flushPartial();
      continue;
    }
    if (checkResize() && lastScreen_ != nullptr) present(*lastScreen_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // One last read without waiting lets a zero timeout still pick up input that has already
    // arrived; nullopt is returned only when there is none.
    if (left.count() <= 0 && timeout) {
      if (!readInput(std::chrono::milliseconds(0))) return std::nullopt;
      continue;
    }
    readInput(std::min(left, kResizeCheck));
  }
}

void TerminalBackend::discardTypedAhead() {
  while (readInput(std::chrono::milliseconds(0))) {
  }
  // Settles an unfinished sequence so that it cannot join bytes typed later; the loop below then
  // throws the resulting events away.
  decoder_.flushPartial();
  while (decoder_.next()) {
  }
}

// The leading :: selects the curses function; without it the method would call itself.
void TerminalBackend::beep() { ::beep(); }

}  // namespace gm::console
