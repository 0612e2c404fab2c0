/*
 * Performs one HTTP request with libcurl and encodes text for URLs. The answer is either gathered
 * in reply.body or handed piece by piece to the request's sink, and the choice also decides the
 * time limit and how HTTP errors count. The callbacks get their target as an untyped pointer, so
 * each cast must match the type set beside it in httpTransfer.
 */
#include "library/registers/http_client.h"

#include <curl/curl.h>

#include <memory>

#include "platform/native/curl_handles.h"

namespace gm::registers {
namespace {

using native::curl::Easy;
using native::curl::List;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

std::size_t pass(char* data, std::size_t size, std::size_t count, void* user) {
  const auto& sink = *static_cast<const std::function<bool(std::string_view)>*>(user);
  // Returning 0 for a refused piece ends the transfer with a write error.
  return sink(std::string_view(data, size * count)) ? size * count : 0;
}

int report(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  (*static_cast<const std::function<void(double, double)>*>(user))(static_cast<double>(total),
                                                                   static_cast<double>(done));
  // Zero lets the transfer go on; another value would abort it.
  return 0;
}

}  // namespace

HttpReply httpTransfer(const HttpRequest& request) {
  native::curl::initialiseOnce();
  Easy easy(curl_easy_init());
  if (!easy) return {{}, "libcurl could not start"};
  CURL* c = easy.get();
  prepareTransfer(c, request.url);
  // The limit covers the whole transfer, so it is left off for a sink, whose download may be long.
  if (!request.sink) curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
  // libcurl does not copy this list, so it has to live until the transfer is over.
  List headers;
  for (const std::string& line : request.headers) {
    if (!native::curl::append(headers, line)) return {{}, "libcurl could not keep a header"};
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (request.post) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    // The explicit size lets the body hold NUL bytes. The body is not copied either; the request
    // must outlive the call.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  HttpReply reply;
  if (request.sink) {
    // With a sink, a status of 400 or above is a failure, so an error page does not end up in the
    // file. Without one, such an answer comes back as an ordinary body with no problem set.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, pass);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &request.sink);
  } else {
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
  }
  if (request.progress) {
    // Progress calls are off by default in libcurl, so setting the function alone would do
    // nothing.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, report);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &request.progress);
  }
  const CURLcode result = curl_easy_perform(c);
  // A body gathered before the failure stays in the reply, so callers check the problem first.
  if (result != CURLE_OK) reply.problem = curl_easy_strerror(result);
  return reply;
}

void prepareTransfer(void* easy, const std::string& url) {
  CURL* c = static_cast<CURL*>(easy);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to carry the host's name, beyond being validly signed.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals, which matters when transfers run on several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

std::string urlEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the table index within 0 to 15 after the shift.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a slash, 0x2F, gives %2F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace gm::registers
