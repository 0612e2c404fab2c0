// Keeps passwords and other secrets out of what the error handler writes:
// the values of visible memory variables whose names look like passwords,
// keys or tokens, the logged-in user's password check number and the
// session's listed secrets are masked wherever they appear in the report.
//
// A mask is collected from the current context when an error is handled;
// reads the memory variables and the ErrorSession extension. Not
// thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::session {

inline constexpr std::string_view kMasked = "*****";

// Whether a variable or value name looks like it holds a secret (password,
// "hasło", secret, key, token, credential), case ignored.
bool looksSecret(std::string_view name);

class SecretMask {
 public:
  // The secrets of the current context.
  static SecretMask ofCurrentSession();
  explicit SecretMask(std::vector<std::string> secrets);

  // The value is one of the secrets (compared as text, blanks trimmed).
  bool covers(const xbase::Value& value) const;
  // The text with every occurrence of a secret of 4 or more characters
  // replaced by kMasked (shorter ones are masked only as whole values).
  std::string apply(std::string text) const;

 private:
  std::vector<std::string> secrets_;
};

}  // namespace gm::session
