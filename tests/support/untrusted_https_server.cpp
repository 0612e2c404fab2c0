/*
 * Makes a throwaway key and certificate with the openssl command, loads them into a TLS context
 * and answers connections on a thread of its own until destruction. The constructor stores the
 * context before it starts the thread, because answer() reads it there, and the destructor joins
 * the thread before it frees the context. Only a request read after a completed handshake raises
 * the counter.
 */
#include "support/untrusted_https_server.h"

#include <openssl/ssl.h>

#include <stdexcept>

#include "support/command.h"

namespace gm::testing {

UntrustedHttpsServer::UntrustedHttpsServer() {
  const CommandResult made = runCommand(
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
      "-keyout " + shellQuoted(keys_.file("key.pem")) + " -out " + shellQuoted(keys_.file("cert.pem")) + " 2>&1");
  if (made.status != 0) throw std::runtime_error("no certificate for the https server: " + made.output);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr || SSL_CTX_use_certificate_file(context, keys_.file("cert.pem").c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, keys_.file("key.pem").c_str(), SSL_FILETYPE_PEM) != 1) {
    // SSL_CTX_free takes null too, so this also serves a context that could not be made.
    SSL_CTX_free(context);
    throw std::runtime_error("the https server cannot use its certificate");
  }
  context_ = context;
  thread_ = std::thread([this] { listener_.serve(stopping_, [this](int connection) { answer(connection); }); });
}

UntrustedHttpsServer::~UntrustedHttpsServer() {
  stopping_ = true;
  thread_.join();
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string UntrustedHttpsServer::url() const { return "https://127.0.0.1:" + std::to_string(listener_.port()); }

void UntrustedHttpsServer::answer(int connection) {
  SSL* tls = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(tls, connection);
  if (SSL_accept(tls) == 1) {
    char request[4096];
    if (SSL_read(tls, request, sizeof request) > 0) {
      ++requests_;
      const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      // The size of the array counts the closing zero byte, which is not sent.
      SSL_write(tls, reply, sizeof reply - 1);
    }
    SSL_shutdown(tls);
  }
  SSL_free(tls);
}

}  // namespace gm::testing
