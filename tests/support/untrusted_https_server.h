// An https server for tests whose certificate nobody trusts: a key and a
// self-signed certificate for 127.0.0.1 made for it, a port of 127.0.0.1
// chosen by the system, and a thread of its own that offers the
// certificate to each connection until it is destroyed. A client that
// verifies certificates refuses it, so it never sends a request; the
// server counts the requests that did come through.
//
// Needs the openssl command to make the certificate (throws without it).
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "support/loopback_listener.h"
#include "support/temp_dir.h"

namespace gm::testing {

class UntrustedHttpsServer {
 public:
  UntrustedHttpsServer();
  ~UntrustedHttpsServer();
  UntrustedHttpsServer(const UntrustedHttpsServer&) = delete;
  UntrustedHttpsServer& operator=(const UntrustedHttpsServer&) = delete;

  // "https://127.0.0.1:<port>"
  std::string url() const;
  // Requests read after a handshake the client accepted.
  int requests() const { return requests_; }

 private:
  void answer(int connection);

  TempDir keys_;
  LoopbackListener listener_{"the untrusted https server"};
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  void* context_ = nullptr;  // the SSL_CTX
  std::thread thread_;
};

}  // namespace gm::testing
