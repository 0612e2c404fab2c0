/*
 * Reads one HTTP request per connection, passes it to the test's responder and sends back the
 * reply. A background thread does all this, sharing the list of requests with the test's thread
 * under a mutex. A client that leaves before its head and body are complete gets no reply and
 * leaves no record.
 */
#include "support/fake_http_server.h"

#include <unistd.h>

#include <cctype>

namespace gm::testing {
namespace {

bool readMore(int fd, std::string& buffer) {
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(got));
  return true;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative values, hence the casts to unsigned char.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string HttpExchange::header(std::string_view name) const {
  for (const std::string& line : headers) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && sameName(std::string_view(line).substr(0, colon), name)) {
      const std::size_t value = line.find_first_not_of(' ', colon + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

FakeHttpServer::FakeHttpServer(Responder responder) : responder_(std::move(responder)) {
  thread_ = std::thread([this] { listener_.serve(stopping_, [this](int connection) { answer(connection); }); });
}

FakeHttpServer::~FakeHttpServer() {
  stopping_ = true;
  thread_.join();
}

std::string FakeHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

std::vector<HttpExchange> FakeHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeHttpServer::answer(int fd) {
  std::string buffer;
  std::size_t headEnd;
  // The head ends at the first empty line; the same reads may already have brought part of the
  // body, which stays in the buffer.
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos)
    if (!readMore(fd, buffer)) return;
  HttpExchange exchange;
  std::size_t start = 0;
  for (bool first = true; start < headEnd; first = false) {
    std::size_t end = buffer.find("\r\n", start);
    const std::string line = buffer.substr(start, end - start);
    start = end + 2;
    if (!first) {
      exchange.headers.push_back(line);
      continue;
    }
    // The target lies between the first and last spaces: in "GET /a?b=1 HTTP/1.1" they are at 3
    // and 10, giving the 6 characters "/a?b=1".
    const std::size_t space = line.find(' ');
    exchange.method = line.substr(0, space);
    exchange.target = line.substr(space + 1, line.rfind(' ') - space - 1);
  }
  buffer.erase(0, headEnd + 4);
  // This must come before the body is read, because a client that asks may hold its body back
  // until it gets this answer.
  if (sameName(exchange.header("Expect"), "100-continue")) sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
  // Without a Content-Length the body is taken as empty.
  const std::string length = exchange.header("Content-Length");
  const std::size_t wanted = length.empty() ? 0 : std::stoul(length);
  while (buffer.size() < wanted)
    if (!readMore(fd, buffer)) return;
  exchange.body = buffer.substr(0, wanted);
  // The responder runs on the server's thread and outside the lock, so state it shares with the
  // test needs its own protection.
  const CannedReply reply = responder_(exchange);
  {
    // Recording comes before sending, so a client that has its reply will find its request in
    // requests().
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(exchange));
  }
  sendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nContent-Length: " +
               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
}

}  // namespace gm::testing
