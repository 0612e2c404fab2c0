// What shows the cell screen and delivers input: the terminal (ncursesw) or
// the headless back end of tests and replays. The screen model is drawn by
// widgets; a back end only presents it and reads events. `makeBackend` is
// the one place that picks one.
//
// A back end is used from one thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/console/input_event.h"

namespace gm::console {

class Screen;

class Backend {
 public:
  using Timeout = std::optional<std::chrono::milliseconds>;

  virtual ~Backend() = default;
  // Makes the screen (cells, cursor position and shape) visible.
  virtual void present(const Screen& screen) = 0;
  // The next input event, waiting at most `timeout` (nullopt: no limit);
  // nullopt when none came in time.
  virtual std::optional<InputEvent> poll(Timeout timeout) = 0;
  // Drops what the user typed that was not read yet.
  virtual void discardTypedAhead() = 0;
  virtual void beep() = 0;
};

enum class BackendKind { Terminal, Headless };

// The terminal back end takes over the process's terminal until it is
// destroyed; the headless one starts with an empty key script.
std::unique_ptr<Backend> makeBackend(BackendKind kind);

}  // namespace gm::console
