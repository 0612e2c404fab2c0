/*
 * Plays the server side of SMTP on the listener's connections. The thread started by the
 * constructor runs the listener's loop, which hands each connection to `converse`; that reads one
 * command at a time, answers it and records what it learned. The test's thread reads those records
 * through the accessors, so both sides take `mutex_` around them, and replies are written with the
 * lock released. The destructor sets `stopping_` before it joins, since the loop ends on that
 * flag.
 */
#include "support/fake_smtp_server.h"

#include <unistd.h>

#include <cctype>

namespace gm::testing {
namespace {

// Reads CRLF lines from a socket.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  bool next(std::string& line) {
    for (;;) {
      // Looks in the buffer before reading, as one read may bring several lines or only part of
      // one; what follows the line end stays for the next call.
      const std::size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      char chunk[4096];
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      // End of stream or a read error ends the conversation; an unfinished last line is dropped.
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

void say(int fd, const std::string& text) {
  const std::string line = text + "\r\n";
  std::size_t sent = 0;
  // A write may take only part of the text, so the rest is sent from where it stopped.
  while (sent < line.size()) {
    const ssize_t n = ::write(fd, line.data() + sent, line.size() - sent);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string address(const std::string& command) {
  const std::size_t open = command.find('<'), close = command.find('>');
  // "MAIL FROM:<a@b> SIZE=9" gives "a@b"; both "<>" and a line without brackets give an empty
  // string.
  return open == std::string::npos || close == std::string::npos ? std::string() : command.substr(open + 1, close - open - 1);
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string fromBase64(const std::string& text) {
  std::string out;
  unsigned word = 0;
  int bits = 0;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else continue;
    // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TW" the values
    // 19 and 22 make 1238 with 12 bits; shifted right by 4 that is 77, 'M', and 4 bits stay. Old
    // bits shifted out at the top of `word` have already been used. Padding "=" is skipped like a
    // line break, and leftover bits are never written.
    word = word << 6 | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(word >> bits & 0xFF);
    }
  }
  return out;
}

FakeSmtpServer::FakeSmtpServer() {
  thread_ = std::thread([this] { listener_.serve(stopping_, [this](int connection) { converse(connection); }); });
}

FakeSmtpServer::~FakeSmtpServer() {
  // The loop looks at the flag between connections, so the join also waits for a conversation in
  // progress to end.
  stopping_ = true;
  thread_.join();
}

void FakeSmtpServer::refuseRecipient(std::string address) {
  std::lock_guard lock(mutex_);
  refused_ = std::move(address);
}

std::vector<ReceivedMail> FakeSmtpServer::mails() const {
  std::lock_guard lock(mutex_);
  return mails_;
}
std::vector<std::string> FakeSmtpServer::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}
std::string FakeSmtpServer::user() const {
  std::lock_guard lock(mutex_);
  return user_;
}
std::string FakeSmtpServer::password() const {
  std::lock_guard lock(mutex_);
  return password_;
}

void FakeSmtpServer::converse(int fd) {
  LineReader reader(fd);
  say(fd, "220 fake ESMTP");
  ReceivedMail mail;
  std::string line;
  const auto note = [&](const std::string& command) {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
  };
  const auto credentials = [&](const std::string& user, const std::string& password) {
    std::lock_guard lock(mutex_);
    user_ = user;
    password_ = password;
  };
  while (reader.next(line)) {
    note(line);
    const std::string verb = upper(line.substr(0, line.find(' ')));
    if (verb == "EHLO") {
      // A hyphen after the code says that more lines of the reply follow; the last one has a
      // space.
      say(fd, "250-fake");
      say(fd, "250-AUTH PLAIN LOGIN");
      say(fd, "250 8BITMIME");
    } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
      say(fd, "250 ok");
    } else if (upper(line).starts_with("AUTH LOGIN")) {
      std::string user, password;
      say(fd, "334 VXNlcm5hbWU6");
      // The answers to the prompts are read here and not by the main loop, so they do not appear
      // in `commands_`.
      if (!reader.next(user)) return;
      say(fd, "334 UGFzc3dvcmQ6");
      if (!reader.next(password)) return;
      credentials(fromBase64(user), fromBase64(password));
      say(fd, "235 ok");
    } else if (upper(line).starts_with("AUTH PLAIN")) {
      // "AUTH PLAIN " is 11 characters long; what follows is the response sent with the command.
      // Without one, an empty 334 asks for it.
      std::string response = line.size() > 11 ? line.substr(11) : std::string();
      if (response.empty()) {
        say(fd, "334 ");
        if (!reader.next(response)) return;
      }
      const std::string plain = fromBase64(response);
      // The decoded text is an identity, the user and the password, separated by NUL bytes. With
      // an empty identity, user "ann" and password "pw", the NULs are at 0 and 4, so the user is 3
      // characters from 1 and the password starts at 5.
      const std::size_t first = plain.find('\0'), second = plain.find('\0', first + 1);
      credentials(plain.substr(first + 1, second - first - 1), plain.substr(second + 1));
      say(fd, "235 ok");
    } else if (verb == "MAIL") {
      // Starts a new envelope, so recipients and data of an earlier message on this connection are
      // not carried over.
      mail = {address(line), {}, {}};
      say(fd, "250 ok");
    } else if (verb == "RCPT") {
      std::string to = address(line);
      bool refused;
      {
        std::lock_guard lock(mutex_);
        // An empty `refused_` refuses nobody; the comparison is exact, including case.
        refused = !refused_.empty() && to == refused_;
      }
      if (refused) {
        say(fd, "550 no such user");
        continue;
      }
      mail.recipients.push_back(std::move(to));
      say(fd, "250 ok");
    } else if (verb == "DATA") {
      // Lines up to a lone "." are the message. The sender doubles a leading dot, so "..x" is
      // stored as ".x"; each line gets back the CR LF that the reader removed.
      say(fd, "354 go on");
      while (reader.next(line) && line != ".") mail.data += (line.starts_with("..") ? line.substr(1) : line) + "\r\n";
      {
        std::lock_guard lock(mutex_);
        // Stored before the reply, so a client that has seen "250 queued" finds the message in
        // `mails()`.
        mails_.push_back(mail);
      }
      say(fd, "250 queued");
    } else if (verb == "QUIT") {
      say(fd, "221 bye");
      return;
    } else {
      say(fd, "500 what?");
    }
  }
}

}  // namespace gm::testing
