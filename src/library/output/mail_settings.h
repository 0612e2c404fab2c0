// The user's mail settings ("MAIL" of the parameter store, an array of ten
// elements), held for the session after the login: whether mail is on, the
// SMTP server, the sender's address (also the server's user name), the
// server's password in its scrambled form, whether the conversation is
// logged, the port, the folder of the files to send, whether sent files are
// deleted, whether the sender gets a copy, and the default text (lines
// ended by CR LF in memory, by the character 127 in the store).
//
// The password is scrambled by CODEPASSWD with a key of 20 characters kept
// for the installation in the file "MAILKEY.CFG" of the installation
// directory, beside the parameter store, so every workstation sharing the
// store reads the passwords the others stored. The scramble is a fixed
// exchange of bytes that keeps the password from being read at a glance,
// not encryption. A missing key file is made with 20 random characters.
//
// READMAILPARAMS, WRITEMAILPARAMS and CODEPASSWD by name. Session state of
// the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {
class Context;
class FunctionTable;
}

namespace gm::output {

struct MailSettings {
  bool active = false;          // 1
  std::string server;           // 2
  std::string sender;           // 3
  std::string password;         // 4, scrambled
  bool logged = false;          // 5
  int port = 25;                // 6
  std::string folder;           // 7
  bool deleteSent = true;       // 8
  bool copyToSender = true;     // 9
  std::string text;             // 10, CR LF line breaks
  friend bool operator==(const MailSettings&, const MailSettings&) = default;
};

// The session's settings, with the session's key once it was read.
struct SessionMail {
  explicit SessionMail(xbase::Context&) {}
  static SessionMail& current();
  std::optional<MailSettings> settings;  // none before READMAILPARAMS
};

inline constexpr std::string_view kMailKeyFile = "MAILKEY.CFG";
inline constexpr std::size_t kMailKeyLength = 20;

// CODEPASSWD: a text whose first byte is 128 or more is unscrambled,
// another is scrambled; the empty text stays empty.
std::string codePassword(std::string_view text, std::string_view key);

// The installation's key, made when the file is missing; none when it
// cannot be read or made.
std::optional<std::string> mailKey();

// The settings from a stored "MAIL" value: the defaults, with the stored
// elements of the right types copied over them; 127 becomes CR LF.
MailSettings mailSettingsFrom(const xbase::Value& stored);
// The stored form: CR LF written as 127.
xbase::Value storedMailValue(const MailSettings& settings);

// READMAILPARAMS: the session user's values read again and the settings
// taken from them. WRITEMAILPARAMS: stored for the session user.
void readMailParams();
bool writeMailParams();

// READMAILPARAMS, WRITEMAILPARAMS, CODEPASSWD.
void registerMailSettingsFunctions(xbase::FunctionTable& table);

}  // namespace gm::output
