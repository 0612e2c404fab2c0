// A small FTP server for tests, on ports of 127.0.0.1 chosen by the
// system, answering one control connection after another from a thread of
// its own until it is destroyed: login, PWD, CWD, TYPE and passive mode
// (EPSV) are accepted, LIST of a directory sends the listing given for it,
// SIZE and RETR send the file of that path or answer 550. Keeps every
// command it was sent.
//
// The records are read after the client has finished; thread-safe.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_listener.h"

namespace gm::testing {

class FakeFtpServer {
 public:
  // `files` by path ("/pub/a.zip"), `listings` by directory ("/pub/").
  FakeFtpServer(std::map<std::string, std::string> files, std::map<std::string, std::string> listings);
  ~FakeFtpServer();
  FakeFtpServer(const FakeFtpServer&) = delete;
  FakeFtpServer& operator=(const FakeFtpServer&) = delete;

  // "ftp://127.0.0.1:<port>"
  std::string url() const;
  std::vector<std::string> commands() const;

 private:
  void answer(int connection);
  // Sends the bytes over the next data connection; false when none came.
  bool sendData(const std::string& bytes);

  std::map<std::string, std::string> files_, listings_;
  LoopbackListener control_{"the fake FTP server"};
  LoopbackListener data_{"the fake FTP server's data port"};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

}  // namespace gm::testing
