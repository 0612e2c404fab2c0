/*
 * Serves scripted files and listings over FTP from one background thread. The control listener
 * hands each connection to the command loop, which records a command, then replies; transfers go
 * through a second listener, whose port the EPSV reply announces. The file and listing maps are
 * not changed after construction, so only the command record, which the test's thread reads too,
 * needs the mutex.
 */
#include "support/fake_ftp_server.h"

#include <unistd.h>

namespace gm::testing {
namespace {

// The next command line without its CR LF; false when the client left.
bool readLine(int fd, std::string& pending, std::string& line) {
  // One read may bring part of a command or several. What follows the first CR LF stays in
  // `pending` for the next call: "TYPE I\r\nEPSV\r\n" yields "TYPE I" and keeps "EPSV\r\n".
  std::size_t end;
  while ((end = pending.find("\r\n")) == std::string::npos) {
    char chunk[512];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending.append(chunk, static_cast<std::size_t>(got));
  }
  line = pending.substr(0, end);
  pending.erase(0, end + 2);
  return true;
}

}  // namespace

FakeFtpServer::FakeFtpServer(std::map<std::string, std::string> files, std::map<std::string, std::string> listings)
    : files_(std::move(files)), listings_(std::move(listings)) {
  thread_ = std::thread([this] { control_.serve(stopping_, [this](int connection) { answer(connection); }); });
}

FakeFtpServer::~FakeFtpServer() {
  // The flag must be set before the join, which waits for the serving loop to end. The command
  // loop does not look at the flag, so a client should quit or disconnect first.
  stopping_ = true;
  thread_.join();
}

std::string FakeFtpServer::url() const { return "ftp://127.0.0.1:" + std::to_string(control_.port()); }

std::vector<std::string> FakeFtpServer::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

bool FakeFtpServer::sendData(const std::string& bytes) {
  const int data = data_.acceptOne(5000);
  // Closing the connection after the bytes is what tells the client that the transfer is complete.
  if (data < 0) return false;
  sendAll(data, bytes);
  ::close(data);
  return true;
}

void FakeFtpServer::answer(int fd) {
  sendAll(fd, "220 ready\r\n");
  std::string directory = "/", pending, line;
  while (readLine(fd, pending, line)) {
    {
      // The lock covers only the append, so commands() is not held up by network traffic.
      std::lock_guard lock(mutex_);
      commands_.push_back(line);
    }
    const std::string verb = line.substr(0, line.find(' '));
    const std::string argument = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    // `directory` always ends in a slash, so a relative name can simply be appended: after "CWD
    // pub", "RETR a.zip" looks up "/pub/a.zip". LIST ignores its argument and uses the current
    // directory.
    const std::string path = argument.starts_with("/") ? argument : directory + argument;
    if (verb == "USER") sendAll(fd, "331 password please\r\n");
    else if (verb == "PASS") sendAll(fd, "230 logged in\r\n");
    else if (verb == "PWD") sendAll(fd, "257 \"/\"\r\n");
    else if (verb == "CWD") {
      directory = path.ends_with("/") ? path : path + "/";
      sendAll(fd, "250 ok\r\n");
    } else if (verb == "TYPE") sendAll(fd, "200 ok\r\n");
    else if (verb == "EPSV") sendAll(fd, "229 passive (|||" + std::to_string(data_.port()) + "|)\r\n");
    else if (verb == "SIZE" && files_.contains(path)) sendAll(fd, "213 " + std::to_string(files_.at(path).size()) + "\r\n");
    else if ((verb == "RETR" && files_.contains(path)) || (verb == "LIST" && listings_.contains(directory))) {
      sendAll(fd, "150 sending\r\n");
      sendAll(fd, sendData(verb == "RETR" ? files_.at(path) : listings_.at(directory)) ? "226 done\r\n" : "425 no data\r\n");
    } else if (verb == "QUIT") {
      sendAll(fd, "221 bye\r\n");
      return;
    } else sendAll(fd, "550 not here\r\n");
  }
}

}  // namespace gm::testing
