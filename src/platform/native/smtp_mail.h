// One e-mail sent through an SMTP server with libcurl: the envelope (the
// sender and every recipient), a message of a text part and the attached
// files (base64), its subject written as an encoded word of the message's
// character set, and its priority. The connection is upgraded with STARTTLS
// when the server offers it (and kept plain when it does not); a password
// is given only when one is set.
//
// With a log path, the conversation is appended to that file: the server's
// replies and the client's commands, an AUTH command and the lines that
// answer the server's challenges written as "AUTH ***", so the password and
// its encoded forms are never logged. The message itself is not logged.
//
// The caller's texts are bytes of the message's character set; the paths
// are host paths. Blocks until the server has answered; safe from any
// thread (each call has its own connection). Keeps no state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::native {

struct OutgoingMail {
  std::string server;
  int port = 25;
  std::string sender;
  std::vector<std::string> recipients;
  std::string subject, body;
  std::string charset = "ISO-8859-2";
  std::vector<std::string> attachments;
  int priority = 3;  // 1 high, 3 normal
  std::string user, password;
  std::string logPath;
  int timeoutSeconds = 60;
};

struct MailOutcome {
  bool sent = false;
  std::string problem;  // libcurl's description of the failure
};

MailOutcome sendMail(const OutgoingMail& mail);

// The bytes as base64, in one line.
std::string base64(std::string_view bytes);

// The subject as an RFC 2047 encoded word ("=?charset?B?...?="); plain
// ASCII without "=?" is kept as it is.
std::string encodedHeaderWord(const std::string& text, const std::string& charset);

}  // namespace gm::native
