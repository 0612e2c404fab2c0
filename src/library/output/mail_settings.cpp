/*
 * Moves the mail settings between the parameter store and SessionMail, and scrambles passwords
 * with the key file. Reading replaces the session's settings as a whole; writing stores whatever
 * the session holds, so a change must be put there first. The password stays scrambled in both
 * places, and callers turn it with codePassword and the key from mailKey.
 */
#include "library/output/mail_settings.h"

#include <random>

#include "library/session/parameter_store.h"
#include "library/session/session_user.h"
#include "platform/native/file_names.h"
#include "platform/native/file_writes.h"
#include "platform/native/posix_file.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::output {
namespace {

using xbase::Value;

constexpr char kStoredLineBreak = 127;

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, from.size()) == from) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// A missing element or one of another type leaves the default in place, so a shorter stored array
// still gives usable settings.
void copyText(const xbase::ValueList& stored, std::size_t element, std::string& into) {
  if (element < stored.size() && stored[element].isText()) into = stored[element].str();
}
void copyLogical(const xbase::ValueList& stored, std::size_t element, bool& into) {
  if (element < stored.size() && stored[element].isLogical()) into = stored[element].logical();
}

// 20 printable characters, so a password of ASCII characters scrambles to
// bytes of 128 and more.
std::string randomKey() {
  std::random_device device;
  std::uniform_int_distribution<int> printable('!', '~');
  std::string key;
  while (key.size() < kMailKeyLength) key += static_cast<char>(printable(device));
  return key;
}

}  // namespace

SessionMail& SessionMail::current() { return xbase::context().extension<SessionMail>(); }

// Both branches are the same two XORs in a different order, so a second call with the same key
// gives the text back. The byte 65 with the key byte 35 gives 98 and then, with the top bit
// turned, 226; from 226 the way back is 98 and 65. The early return for an empty key also keeps
// the remainder below from dividing by zero.
std::string codePassword(std::string_view text, std::string_view key) {
  if (text.empty() || key.empty()) return std::string(text);
  const bool scrambled = static_cast<unsigned char>(text[0]) >= 128;
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char keyByte = key[i % key.size()];
    out[i] = scrambled ? static_cast<char>((out[i] ^ '\x80') ^ keyByte) : static_cast<char>((out[i] ^ keyByte) ^ '\x80');
  }
  return out;
}

std::optional<std::string> mailKey() {
  const std::string path = session::ParameterStore::current().filePath(kMailKeyFile);
  // Two workstations making it at once both append; the first key wins.
  if (!native::fileExists(path) && native::appendToFile(path, randomKey()) != 0) return std::nullopt;
  std::string key;
  // A file of fewer than 20 characters counts as no key; it is not filled up, since a changed key
  // would make the stored passwords unreadable.
  if (native::readWholeFile(path, key) != 0 || key.size() < kMailKeyLength) return std::nullopt;
  return key.substr(0, kMailKeyLength);
}

MailSettings mailSettingsFrom(const Value& stored) {
  MailSettings settings;
  if (!stored.isArray()) return settings;
  // The positions count from 0 and must match the order in storedMailValue; a new setting belongs
  // at the end of both, or stored arrays would be read shifted.
  const xbase::ValueList& elements = stored.array();
  copyLogical(elements, 0, settings.active);
  copyText(elements, 1, settings.server);
  copyText(elements, 2, settings.sender);
  copyText(elements, 3, settings.password);
  copyLogical(elements, 4, settings.logged);
  if (elements.size() > 5 && elements[5].isNumber()) settings.port = static_cast<int>(elements[5].num());
  copyText(elements, 6, settings.folder);
  copyLogical(elements, 7, settings.deleteSent);
  copyLogical(elements, 8, settings.copyToSender);
  copyText(elements, 9, settings.text);
  // Done after all elements are copied, so the text in memory has CR LF breaks only here;
  // storedMailValue turns them back.
  settings.text = replaced(settings.text, std::string(1, kStoredLineBreak), "\r\n");
  return settings;
}

Value storedMailValue(const MailSettings& s) {
  return Value::makeArray({Value(s.active), Value(s.server), Value(s.sender), Value(s.password), Value(s.logged),
                           Value(static_cast<double>(s.port)), Value(s.folder), Value(s.deleteSent),
                           Value(s.copyToSender), Value(replaced(s.text, "\r\n", std::string(1, kStoredLineBreak)))});
}

void readMailParams() {
  session::ParameterStore& store = session::ParameterStore::current();
  const std::string& user = session::UserSession::current().user.identifier;
  // The user's values have to be read before the parameter is taken, or the settings would come
  // from what the store held earlier.
  store.readValues(user, "");
  SessionMail::current().settings = mailSettingsFrom(store.value(session::kMailParameter));
}

bool writeMailParams() {
  const std::optional<MailSettings>& settings = SessionMail::current().settings;
  // Before the first read there is nothing to store, and false is returned without touching the
  // store.
  if (!settings) return false;
  return session::ParameterStore::current().updateValue(
      session::kMailParameter, session::UserSession::current().user.identifier, storedMailValue(*settings));
}

void registerMailSettingsFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("READMAILPARAMS", [](Args&) {
    readMailParams();
    return Value();
  }, Reach::Program);
  table.add("WRITEMAILPARAMS", [](Args&) { return Value(writeMailParams()); }, Reach::Program);
  table.add("CODEPASSWD", [](Args& a) {
    const std::optional<std::string> key = mailKey();
    // Without a key the result is an empty text, not the password as it was passed in.
    return Value(key ? codePassword(a[0].strOr(""), *key) : std::string());
  }, Reach::Program);
}

}  // namespace gm::output
