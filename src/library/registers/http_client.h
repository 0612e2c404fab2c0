// One HTTP transfer through libcurl: a GET, or a POST of a body, with the
// caller's header lines; the answer's body is kept whatever the status
// (a SOAP fault comes with status 500 and is read like any answer).
// Server certificates and host names are verified against the platform's
// trusted store for https addresses.
//
// Blocks until the server has answered or the timeout ran out; safe from
// any thread (each call has its own handle). Keeps no state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::registers {

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;
  std::string body;
  bool post = true;
  int timeoutSeconds = 60;
  // Set for a download: the body goes to `sink` piece by piece instead of
  // the reply (false from the sink stops the transfer), `progress` hears
  // the total size (0 while unknown) and the bytes so far, an HTTP status
  // of 400 or more fails the transfer, and there is no overall timeout.
  std::function<bool(std::string_view)> sink;
  std::function<void(double total, double done)> progress;
};

struct HttpReply {
  std::string body;
  std::string problem;  // libcurl's description of a failed transfer
  bool ok() const { return problem.empty(); }
};

HttpReply httpTransfer(const HttpRequest& request);

// Prepares an easy handle for one transfer of `url` the program's way:
// certificates and host names verified, no signals. The FTP client uses it
// too.
void prepareTransfer(void* easy, const std::string& url);

// The text with every byte outside the unreserved set written as %XX.
std::string urlEncoded(std::string_view text);

}  // namespace gm::registers
