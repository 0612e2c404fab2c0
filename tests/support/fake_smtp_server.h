// A small SMTP server for tests, on a port of 127.0.0.1 chosen by the
// system, answering one connection after another from a thread of its own
// until it is destroyed. It offers AUTH PLAIN and LOGIN (no STARTTLS),
// takes every message, and keeps what it was told: the commands, the
// credentials of an authentication and each message's envelope and data.
// A recipient can be made to be refused.
//
// The records are read after the client has finished; thread-safe.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_listener.h"

namespace gm::testing {

struct ReceivedMail {
  std::string from;
  std::vector<std::string> recipients;
  std::string data;  // the message as sent, dot-stuffing undone
};

class FakeSmtpServer {
 public:
  FakeSmtpServer();
  ~FakeSmtpServer();
  FakeSmtpServer(const FakeSmtpServer&) = delete;
  FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

  int port() const { return listener_.port(); }
  // RCPT TO of this address is answered 550.
  void refuseRecipient(std::string address);

  std::vector<ReceivedMail> mails() const;
  std::vector<std::string> commands() const;
  // The user and password of the last authentication ("" when none).
  std::string user() const;
  std::string password() const;

 private:
  void converse(int connection);

  LoopbackListener listener_{"the fake SMTP server"};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<ReceivedMail> mails_;
  std::vector<std::string> commands_;
  std::string refused_, user_, password_;
  std::thread thread_;
};

// Decodes base64 text (line breaks skipped).
std::string fromBase64(const std::string& text);

}  // namespace gm::testing
