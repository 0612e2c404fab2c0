// The password policy and the password history: the policy record (validity
// in days, minimum length, digits and upper-case letters required, reuse
// period in days) of the INI parameter store - "PASSWORDS" for the users,
// "ADM_PASSWRD" for ADMIN - and the history table (catalogue 9,
// "UZPSSWD.DBF": user number, check number, date set), which is opened only
// when the policy needs it. INITPASSWDPARAMS, CHECKPASSWD, CHECKOUTDATE,
// WRITEPASSWD and the GETPASSWD* getters.
//
// Messages go through the context's dialog port; the policy is session
// state (a context extension). Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

inline constexpr int kPasswordHistoryTable = 9;

struct PasswordPolicy {
  int validityDays = 0;   // 0: unlimited
  int minimumLength = 0;  // 0: no check
  bool digits = false;
  bool upperCase = false;
  int reuseDays = 0;      // 0: no check
  // The policy of a five-element array; the defaults for anything else.
  static PasswordPolicy fromValue(const xbase::Value& value);
  // The five-element array of the INI parameter store.
  xbase::Value toValue() const;
};

struct PasswordPolicyState {
  explicit PasswordPolicyState(xbase::Context&) {}
  static PasswordPolicyState& current();
  PasswordPolicy policy;
};

// INITPASSWDPARAMS: the users' or the administrator's policy from the store.
void loadPasswordPolicy(bool administrator);

// CHECKPASSWD: whether a new password may be set; shows the first failure.
bool checkNewPassword(std::string_view password, std::string_view userNumber, xbase::Date today);

// CHECKOUTDATE: whether the password is still valid (with the warning of a
// near end shown); always true without a validity.
bool passwordStillValid(std::string_view password, std::string_view userNumber, xbase::Date today);

// WRITEPASSWD: the history entry of a password set today.
bool recordPassword(std::string_view password, std::string_view userNumber, xbase::Date today);

using xbase::today;

void registerPasswordPolicyFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
