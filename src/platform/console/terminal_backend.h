// The terminal back end: shows the cell screen through ncursesw and reads
// the terminal's input itself (raw bytes decoded by KeyDecoder, so that
// Shift, Ctrl and Alt function keys and mouse reports come out the same in
// xterm, tmux and the Linux console).
//
// PL852 cells are drawn as their Unicode glyphs (the locale is switched to
// UTF-8 when it is not); colours use the terminal's 16-colour palette when
// it has one, otherwise 8 colours with bold for the bright foregrounds
// (bright backgrounds are then shown dark). The 80x25 screen sits at the
// top left of a larger terminal; a smaller one shows a request to enlarge
// it until it is resized. Mouse reporting (buttons, drag, wheel) is turned
// on through ncurses' mousemask and the xterm SGR mode; double clicks are
// recognised here, by time and cell.
//
// At most one instance per process (it owns the terminal from construction
// to destruction, when the terminal is given back as it was). While it
// lives, SIGTERM, SIGHUP and SIGINT end the program through the next wait
// for input (poll throws xbase::ProgramEnd), and a crash or a second
// ending signal restores the terminal before the process goes
// (terminal_signals.h).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/key_decoder.h"
#include "platform/console/terminal_signals.h"

namespace gm::console {

// Why the process's terminal cannot show the screen, in Polish (UTF-8): no
// TERM, a TERM the terminal database does not know, or a terminal that
// cannot place the cursor (such as "dumb"); none when it can. Asked before
// the terminal back end is made, which would otherwise end the process
// with the terminal library's own words or draw a screen nobody can read.
std::optional<std::string> terminalRefusal();

class TerminalBackend final : public Backend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  std::optional<InputEvent> poll(Timeout timeout) override;
  void discardTypedAhead() override;
  void beep() override;

 private:
  using Clock = std::chrono::steady_clock;
  // Reads what the terminal sent within `wait`; false when nothing came.
  bool readInput(std::chrono::milliseconds wait);
  // Follows a change of the terminal's size; true when it changed.
  bool checkResize();
  void drawTooSmall();
  short pairOf(int fg, int bg) const;
  InputEvent markDoubleClick(InputEvent event);

  std::unique_ptr<TerminalSignals> signals_;
  KeyDecoder decoder_;
  bool sixteenColors_ = false;
  bool tooSmall_ = false;
  const Screen* lastScreen_ = nullptr;
  struct Click {
    int code = 0;
    int row = -1;
    int col = -1;
    Clock::time_point when{};
  } lastClick_;
};

}  // namespace gm::console
