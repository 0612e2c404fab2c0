#include "platform/console/window_desk.h"

#include <algorithm>

namespace gm::console {

void WindowDesk::awaitTurn(std::unique_lock<std::mutex>& lock, Id id) {
  turn_.wait(lock, [&] { return inFront(id); });
  if (closing_ && id != kSession) throw WindowClosing{};
}

void WindowDesk::moveToFront(Id id) {
  std::erase(order_, id);
  order_.insert(order_.begin(), id);
  turn_.notify_all();
}

void WindowDesk::close(Id id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase(order_, id);
  std::erase_if(open_, [id](const Entry& e) { return e.id == id; });
  turn_.notify_all();
}

void WindowDesk::open(Id caller, std::string title, std::function<void(Id)> body) {
  std::unique_lock<std::mutex> lock(mutex_);
  const Id id = next_++;
  open_.push_back({id, std::move(title)});
  moveToFront(id);
  threads_.emplace_back([this, id, body = std::move(body)]() mutable {
    run(id, std::move(body));
    close(id);
  });
  awaitTurn(lock, caller);
}

void WindowDesk::run(Id id, std::function<void(Id)> body) {
  try {
    {
      std::unique_lock<std::mutex> first(mutex_);
      awaitTurn(first, id);
    }
    body(id);
  } catch (...) {
    // The window ends with its thread whatever ended its register; a
    // request to end the program stays pending for the session's next read.
  }
  // `body` and what it holds end here, while this window still has focus.
}

bool WindowDesk::bringToFront(Id caller, std::string_view title) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const Entry& e) { return e.title == title; });
  if (it == open_.end()) return false;
  if (it->id == caller) return true;
  moveToFront(it->id);
  awaitTurn(lock, caller);
  return true;
}

void WindowDesk::passFocus(Id caller) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (order_.size() < 2 || !inFront(caller)) return;
  order_.erase(order_.begin());
  order_.insert(order_.begin() + 1, caller);
  turn_.notify_all();
  awaitTurn(lock, caller);
}

std::vector<std::string> WindowDesk::titles() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> result;
  for (const Entry& e : open_) result.push_back(e.title);
  return result;
}

bool WindowDesk::closing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closing_;
}

void WindowDesk::closeAll() {
  std::vector<std::thread> threads;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    closing_ = true;
    // The session's screen goes behind every window, which then unwind in
    // turn, each giving focus to the next as it closes.
    std::erase(order_, kSession);
    order_.push_back(kSession);
    turn_.notify_all();
    turn_.wait(lock, [&] { return order_.size() == 1; });
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
  std::lock_guard<std::mutex> lock(mutex_);
  closing_ = false;
}

}  // namespace gm::console
