// The back end of a register window's console: the session's back end,
// used by the window's thread while its window has focus (window_desk.h).
// It presents and reads nothing once the desk ends, so a window unwinding
// then never touches a back end that may be gone.
//
// Made by the register windows (library/screen/register_windows.cpp) for
// each window's console; the session's back end and the desk must outlive it.
#pragma once

#include "platform/console/backend.h"
#include "platform/console/keys.h"
#include "platform/console/window_desk.h"

namespace gm::console {

class SharedBackend final : public Backend {
 public:
  SharedBackend(Backend& session, const WindowDesk& desk) : session_(session), desk_(desk) {}

  void present(const Screen& screen) override {
    if (!desk_.closing()) session_.present(screen);
  }
  std::optional<InputEvent> poll(Timeout timeout) override {
    // An untimed wait gets Esc, so that what waits then ends.
    if (desk_.closing()) return timeout ? std::nullopt : std::optional<InputEvent>(InputEvent::key(key::Esc));
    return session_.poll(timeout);
  }
  void discardTypedAhead() override {
    if (!desk_.closing()) session_.discardTypedAhead();
  }
  void beep() override {
    if (!desk_.closing()) session_.beep();
  }

 private:
  Backend& session_;
  const WindowDesk& desk_;
};

}  // namespace gm::console
