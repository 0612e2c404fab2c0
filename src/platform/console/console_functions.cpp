/*
 * Tells a program whether Shift, Ctrl or Alt is held, by mapping the key code it passes to the
 * matching flag of the current console's keyboard.
 */
#include "platform/console/console_functions.h"

#include "platform/console/console.h"
#include "platform/xbase/functions.h"

namespace gm::console {

namespace {

constexpr int kVirtualShift = 0x10;
constexpr int kVirtualControl = 0x11;
constexpr int kVirtualAlt = 0x12;
constexpr int kKeyDown = -128;

xbase::Value getKeyState(xbase::Args& args) {
  Console* console = currentConsole();
  if (console == nullptr) return 0;
  const Keyboard& keyboard = console->keyboard();
  bool down = false;
  // Any code other than these three leaves down false and so reads as 0, the same as a key that is
  // up.
  switch (static_cast<int>(args[0].numOr(0))) {
    case kVirtualShift: down = keyboard.shiftDown(); break;
    case kVirtualControl: down = keyboard.ctrlDown(); break;
    case kVirtualAlt: down = keyboard.altDown(); break;
    default: break;
  }
  return down ? kKeyDown : 0;
}

}  // namespace

void registerConsoleFunctions(xbase::FunctionTable& table) {
  table.add("GETKEYSTATE", getKeyState, xbase::Reach::Program);
}

}  // namespace gm::console
