/*
 * Joins back end, screen and keyboard, and tracks the current console separately for each thread.
 */
#include "platform/console/console.h"

#include "platform/console/overlay.h"

namespace gm::console {

namespace {
thread_local Console* tCurrent = nullptr;
}

// keyboard_ is built on *backend_, so backend_ has to be initialised first.
Console::Console(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), keyboard_(*backend_, screen_) {}

Console::~Console() = default;

Window Console::window() {
  // The last overlay is the one drawn in.
  return overlays_.empty() ? Window(screen_, Screen::kFull) : overlays_.back()->window();
}

Console* currentConsole() { return tCurrent; }

ConsoleScope::ConsoleScope(Console& console) : previous_(tCurrent) { tCurrent = &console; }
// Nested scopes must end in reverse order to restore the right console.
ConsoleScope::~ConsoleScope() { tCurrent = previous_; }

}  // namespace gm::console
