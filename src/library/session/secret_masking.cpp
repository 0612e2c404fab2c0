/*
 * Gathers the secret values known at one moment and masks them in report text. A name test picks
 * the memory variables to hide; their values join the user's check number and the session's own
 * list as plain text, the form in which values are later compared. The constructor drops empty
 * entries and fixes the order in which the text search works through the rest. A mask is a
 * snapshot: a secret set after it was taken is not in it.
 */
#include "library/session/secret_masking.h"

#include <algorithm>
#include <array>

#include "library/session/error_session.h"
#include "library/session/report_layout.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"

namespace gm::session {
namespace {

// A secret as short as "12" would otherwise blank out pieces of unrelated dates and amounts.
constexpr std::size_t kMinimumSearchedLength = 4;

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The value as the text a secret would appear as; empty for other kinds.
std::string secretText(const xbase::Value& value) {
  if (value.isText()) return trimmed(value.str());
  if (value.isNumber()) return numberText(value.num());
  return {};
}

}  // namespace

// A mark counts anywhere in the name, so "cHasloNew" matches through HASL and "MONKEY" through
// KEY.
bool looksSecret(std::string_view name) {
  static const std::array<std::string, 12> kMarks{
      "PASS", "PASW", "PSWD", "PWD", "HASL", codepage::pl852("HASŁ"), "SECRET", "SEKRET", "TOKEN", "KEY", "KLUCZ",
      "CRED"};
  const std::string upper = codepage::upper(name);
  return std::any_of(kMarks.begin(), kMarks.end(),
                     [&](const std::string& mark) { return upper.find(mark) != std::string::npos; });
}

SecretMask SecretMask::ofCurrentSession() {
  std::vector<std::string> secrets;
  xbase::context().memvars.forEachVisible([&](const std::string& name, xbase::Scope, const xbase::Value& value) {
    // Dates, logicals and other kinds give an empty text here, which the constructor removes.
    if (looksSecret(name)) secrets.push_back(secretText(value));
  });
  const ErrorSession& session = errorSession();
  if (session.user) secrets.push_back(numberText(session.user->passwordCheck));
  for (const std::string& secret : session.secrets) secrets.push_back(trimmed(secret));
  return SecretMask(std::move(secrets));
}

SecretMask::SecretMask(std::vector<std::string> secrets) : secrets_(std::move(secrets)) {
  std::erase_if(secrets_, [](const std::string& s) { return s.empty(); });
  // Longest first, so that a secret containing another is masked whole.
  std::sort(secrets_.begin(), secrets_.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

bool SecretMask::covers(const xbase::Value& value) const {
  const std::string text = secretText(value);
  return !text.empty() && std::find(secrets_.begin(), secrets_.end(), text) != secrets_.end();
}

std::string SecretMask::apply(std::string text) const {
  for (const std::string& secret : secrets_) {
    if (secret.size() < kMinimumSearchedLength) continue;
    // The search resumes behind the inserted mask, so the loop ends even for a secret that occurs
    // in kMasked itself, such as four asterisks.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMasked.size()))
      text.replace(at, secret.size(), kMasked);
  }
  return text;
}

}  // namespace gm::session
