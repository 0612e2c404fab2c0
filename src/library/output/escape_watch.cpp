/*
 * Looks at the next waiting key and takes it only when it is Esc.
 */
#include "library/output/escape_watch.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace gm::output {

bool EscapeWatch::escapePressed() {
  console::Console* console = console::currentConsole();
  if (!console) return false;
  console::Keyboard& keyboard = console->keyboard();
  int key = keyboard.queuedKey();
  const auto now = std::chrono::steady_clock::now();
  if (key == 0 && now - lastLook_ >= kInterval) {
    lastLook_ = now;
    key = keyboard.nextKey();
  }
  if (key != console::key::Esc) return false;
  // Until here the key was only looked at; left waiting, it would stop the next loop too.
  keyboard.poll();
  return true;
}

}  // namespace gm::output
