// The desk of register windows: the session's screen (window 0) and the
// windows opened over it, each run by a thread of its own, of which only
// the window in front - the one with keyboard focus - runs. Focus is a
// baton handed over under one mutex: a thread that gives it away (to a new
// window, to a window brought to the front, to the next window) waits until
// it comes back, and a window that closes gives it to the window behind it.
// So the threads of one session never run at the same time, and what they
// share (the back end, the session's state) needs no other guard.
//
// Used by the register windows of the screen kit (library/screen/
// register_windows.h), which keep one desk per session. Threads are joined
// when the desk ends: windows still open then are given the focus one by
// one and their next wait for it throws WindowClosing, so that each unwinds
// in turn. Thread-safe; every member is called by the thread holding focus,
// except that each window's thread waits for its first turn.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gm::console {

// Thrown into a window's thread when the desk ends while the window is open.
struct WindowClosing {};

class WindowDesk {
 public:
  using Id = int;
  static constexpr Id kSession = 0;  // the session's own screen

  WindowDesk() = default;
  ~WindowDesk() { closeAll(); }
  WindowDesk(const WindowDesk&) = delete;
  WindowDesk& operator=(const WindowDesk&) = delete;

  // Opens a window with the title in front and runs `body` with its id in a
  // thread of its own; returns when focus is back with `caller`.
  void open(Id caller, std::string title, std::function<void(Id)> body);
  // Brings the open window of that title to the front and returns when focus
  // is back with `caller`; false (at once) when no window has that title.
  bool bringToFront(Id caller, std::string_view title);
  // Gives focus to the window behind `caller` and returns when it is back.
  void passFocus(Id caller);
  // The titles of the open windows, oldest first.
  std::vector<std::string> titles() const;
  // Whether the desk is ending (the windows' threads then draw nothing).
  bool closing() const;
  // Ends every open window (see above) and joins the threads; idempotent.
  void closeAll();

 private:
  struct Entry {
    Id id;
    std::string title;
  };
  // Waits until `id` is in front; throws WindowClosing to a window's thread
  // when it gets its turn while the desk ends.
  void awaitTurn(std::unique_lock<std::mutex>& lock, Id id);
  // A window's thread until it closes: its turn, then the body.
  void run(Id id, std::function<void(Id)> body);
  void moveToFront(Id id);
  void close(Id id);
  bool inFront(Id id) const { return !order_.empty() && order_.front() == id; }

  mutable std::mutex mutex_;
  std::condition_variable turn_;
  std::vector<Id> order_{kSession};  // front first
  std::vector<Entry> open_;          // oldest first
  std::vector<std::thread> threads_;
  Id next_ = 1;
  bool closing_ = false;
};

}  // namespace gm::console
