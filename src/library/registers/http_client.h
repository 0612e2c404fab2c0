// One HTTP transfer through libcurl: a GET, or a POST of a body, with the
// caller's header lines; the answer's body is kept whatever the status
// (a SOAP fault comes with status 500 and is read like any answer).
// Server certificates and host names are verified against the platform's
// trusted store for https addresses.
//
// Blocks until the server has answered or the timeout ran out; safe from
// any thread (each call has its own handle). Keeps no state.
#pragma once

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
};

struct HttpReply {
  std::string body;
  std::string problem;  // libcurl's description of a failed transfer
  bool ok() const { return problem.empty(); }
};

HttpReply httpTransfer(const HttpRequest& request);

// The text with every byte outside the unreserved set written as %XX.
std::string urlEncoded(std::string_view text);

}  // namespace gm::registers
