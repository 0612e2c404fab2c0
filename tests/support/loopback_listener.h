// A listening TCP socket on a port of 127.0.0.1 chosen by the system, for
// the fake servers of the tests, and the loop that takes its connections
// one after another (each closed when served) until told to stop.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace gm::testing {

// Writes all of the text to the connection (less when it was closed).
void sendAll(int fd, const std::string& text);

class LoopbackListener {
 public:
  // Throws when the socket cannot listen; `what` names the server.
  explicit LoopbackListener(const char* what);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  void serve(const std::atomic<bool>& stopping, const std::function<void(int connection)>& answer) const;
  // The next connection within the time, or -1; the caller closes it.
  int acceptOne(int timeoutMs) const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace gm::testing
