// The console of a session: the cell screen, the keyboard, the back end that
// shows them, the current colours (SETCOLOR) and the switches of the field
// editor (SET INSERT, ESCAPE, CONFIRM, BELL, READEXIT). Modal dialogs are
// overlays stacked on the one screen (overlay.h); `window()` is the top
// one's inside, or the whole screen, and is where widgets draw.
//
// The session creates one Console and makes it current for its thread with
// a ConsoleScope, as the runtime context is installed (xbase/context.h);
// registered functions such as GETKEYSTATE reach it through
// currentConsole(). Not thread-safe: one thread uses a console at a time.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/color.h"
#include "platform/console/keyboard.h"
#include "platform/console/screen.h"
#include "platform/console/window.h"

namespace gm::console {

class Overlay;

struct EditSettings {
  bool insert = false;       // SET INSERT: typed characters are inserted
  bool escape = true;        // SET ESCAPE: Esc leaves a form
  bool confirm = false;      // SET CONFIRM: typing past a field's end does not leave it
  bool bell = false;         // SET BELL: beep when typing leaves a field
  bool exitAtEdges = false;  // READEXIT(): Up on the first field / Down on the last leave the form
};

class Console {
 public:
  explicit Console(std::unique_ptr<Backend> backend);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  Backend& backend() { return *backend_; }
  ColorSpec& colors() { return colors_; }
  EditSettings& editSettings() { return edit_; }

  // The top dialog's inside, or the whole screen.
  Window window();
  // How many overlays are open.
  std::size_t overlayDepth() const { return overlays_.size(); }

  // Shows the screen now (waits for keys do it by themselves).
  void refresh() { backend_->present(screen_); }
  void beep() { backend_->beep(); }

 private:
  friend class Overlay;
  std::unique_ptr<Backend> backend_;
  Screen screen_;
  Keyboard keyboard_;
  ColorSpec colors_;
  EditSettings edit_;
  std::vector<const Overlay*> overlays_;
};

// The console made current for this thread by a ConsoleScope; nullptr when
// there is none.
Console* currentConsole();

class ConsoleScope {
 public:
  explicit ConsoleScope(Console& console);
  ~ConsoleScope();
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  Console* previous_;
};

}  // namespace gm::console
