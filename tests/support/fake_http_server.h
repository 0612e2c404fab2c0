// A small HTTP server for tests, on a port of 127.0.0.1 chosen by the
// system, answering one connection after another from a thread of its own
// until it is destroyed: each request (its body read by Content-Length,
// a 100 Continue given when asked for) is answered by the responder and
// the connection closed. Keeps every request it was sent.
//
// The records are read after the client has finished; thread-safe.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/loopback_listener.h"

namespace gm::testing {

struct HttpExchange {
  std::string method, target, body;
  std::vector<std::string> headers;  // "Name: value" lines as sent
  // The value of the first header of the name (case-insensitive), "" when none.
  std::string header(std::string_view name) const;
};

struct CannedReply {
  int status = 200;
  std::string body;
};

class FakeHttpServer {
 public:
  using Responder = std::function<CannedReply(const HttpExchange&)>;
  explicit FakeHttpServer(Responder responder);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string url() const;
  std::vector<HttpExchange> requests() const;

 private:
  void answer(int connection);

  Responder responder_;
  LoopbackListener listener_{"the fake HTTP server"};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<HttpExchange> requests_;
  std::thread thread_;
};

}  // namespace gm::testing
