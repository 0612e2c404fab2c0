/*
 * Opens a listening loopback socket and hands out its connections, either one at a time with a
 * time limit or in a loop that passes each to a callback. Both ways poll before accepting, so
 * neither blocks for good when no client comes.
 */
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace gm::testing {

void sendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

LoopbackListener::LoopbackListener(const char* what) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  // The port stays 0 from the initialisation, which lets the system choose a free one; getsockname
  // then reads it back.
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof local;
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::listen(socket_, 4) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (socket_ >= 0) ::close(socket_);
    throw std::runtime_error(std::string(what) + " could not listen");
  }
  port_ = ntohs(local.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(socket_); }

int LoopbackListener::acceptOne(int timeoutMs) const {
  pollfd waiting{socket_, POLLIN, 0};
  if (::poll(&waiting, 1, timeoutMs) <= 0) return -1;
  return ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
}

void LoopbackListener::serve(const std::atomic<bool>& stopping, const std::function<void(int)>& answer) const {
  while (!stopping) {
    pollfd waiting{socket_, POLLIN, 0};
    // The wait is limited to 50 ms so that `stopping` is looked at again even when nobody
    // connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    ::close(connection);
  }
}

}  // namespace gm::testing
