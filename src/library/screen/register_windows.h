// Register windows: registers of a group started each in a window and a
// thread of its own (EWGRDOMT), the window body that reopens the starting
// thread's tables and runs the register (MASTERMTEWID), and the titles of
// the windows still open (CHECKMTEWID), which the end of work and the
// data-set choice refuse on.
//
// A window is a framed 24x79 region (its title on the frame's bottom line)
// over a screen of its own, shown on the
// session's back end while the window has focus. Its thread has a context
// of its own, made from the starting thread's when the window starts: the
// SET switches, error handler and dialogs, copies of the session state
// (the catalogue, the screen state and what the module adds through
// `copyState`), copies of the public and private variables visible then,
// and the work areas reopened on the same records and orders; its register
// state, group and menu bar are its own. The threads of a session take
// turns with the focus (console/window_desk.h), so what they still share -
// the back end, the function table - is never used by two at once.
//
// Called by the windowed register (windowed_register.cpp) and through the
// function table; needs the current console and context.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/window_desk.h"
#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The session's windows: an extension of the session's context, reached
// from the windows' threads through their own contexts.
struct RegisterWindows {
  explicit RegisterWindows(xbase::Context&) {}
  console::WindowDesk desk;
  console::Backend* sessionBackend = nullptr;  // the back end the windows share
  // Copies the module's session state (the user, the data set ...) from
  // the starting context into a new window's; the module sets it.
  std::function<void(xbase::Context& from, xbase::Context& to)> copyState;
};
RegisterWindows& registerWindows();

// A group label as a window title or menu caption: trailing dots (and
// blanks) removed.
std::string labelWithoutDots(std::string label);

// CHECKMTEWID: the titles (PL852) of the register windows still open.
std::vector<std::string> openRegisterWindows();

// EWGRDOMT: the group's register of the key - or, with key 0, the block
// under the title - in a window of its own, or its open window brought to
// the front. Returns when this thread's window has focus again. Nothing
// happens without both a block and a title.
void startRegisterWindow(int key, const xbase::Value& block = {}, const std::string& title = {});

// The open window of the title brought to the front; returns when this
// thread's window has focus again. Nothing happens for a title not open.
void showRegisterWindow(const std::string& title);

// Gives focus to the window behind this thread's and returns when it is
// back (the key that moves between register windows).
void passWindowFocus();

void registerWindowFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
