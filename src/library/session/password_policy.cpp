/*
 * Decides whether a new password may be set and whether a current one has run out, and writes the
 * history entries those decisions rest on. loadPasswordPolicy fills the policy held in the context
 * extension, and the checks and getters read it from there; until then the defaults hold, under
 * which no check applies. checkNewPassword and passwordStillValid find a password by user number
 * and check number, so recordPassword must build both with the same userNumberText and
 * passwordCheck calls. The day comes in as a parameter, and the registered functions pass today.
 */
#include "library/session/password_policy.h"

#include <algorithm>

#include "library/catalogue/open_api.h"
#include "library/session/parameter_store.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"

namespace gm::session {

namespace {

using xbase::Date;
using xbase::Value;

void say(const std::string& text) {
  if (xbase::DialogPort* port = xbase::context().dialogPort()) port->alert(text, {});
}

// Null means the table could not be opened. Each caller turns that into its own refusal:
// checkNewPassword shows a message and rejects, the other two return false.
table::Table* historyTable() {
  if (!catalogue::openTable(kPasswordHistoryTable, "AOE")) return nullptr;
  return xbase::context().extension<table::WorkAreas>().table(kPasswordHistoryTable);
}

// The date of the newest history entry of the user with this check number.
std::optional<Date> newestEntry(table::Table& history, const std::string& number, double check) {
  // Stays empty when no record matches. checkNewPassword takes that as never used,
  // passwordStillValid as not valid.
  std::optional<Date> newest;
  const int user = history.layout().find("NR_UZYTK");
  const int value = history.layout().find("PASSWD");
  const int date = history.layout().find("DATA");
  const std::uint32_t count = history.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    history.goTo(recno);
    // The number is compared as exact text, so callers must pass the result of userNumberText and
    // not the raw argument. Deleted entries neither block a reuse nor prolong a validity.
    if (history.deleted() || history.field(user).strOr("") != number || history.field(value).numOr(-1) != check) continue;
    const Value set = history.field(date);
    // One password can have several entries, and their order in the table does not matter: dates
    // of 1 May and 3 March give 1 May.
    if (set.isDate() && (!newest || set.date() > *newest)) newest = set.date();
  }
  return newest;
}

bool hasUpperCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return codepage::isUpperLetter(c); });
}

}  // namespace

PasswordPolicyState& PasswordPolicyState::current() { return xbase::context().extension<PasswordPolicyState>(); }

PasswordPolicy PasswordPolicy::fromValue(const Value& value) {
  PasswordPolicy policy;
  // A longer array is accepted and its extra elements are ignored. The positions read below must
  // stay in step with toValue, which writes the same order.
  if (!value.isArray() || value.array().size() < 5) return policy;
  const auto& a = value.array();
  policy.validityDays = static_cast<int>(a[0].numOr(0));
  policy.minimumLength = static_cast<int>(a[1].numOr(0));
  policy.digits = a[2].logicalOr(false);
  policy.upperCase = a[3].logicalOr(false);
  policy.reuseDays = static_cast<int>(a[4].numOr(0));
  return policy;
}

Value PasswordPolicy::toValue() const {
  return Value::makeArray({Value(validityDays), Value(minimumLength), Value(digits), Value(upperCase), Value(reuseDays)});
}

// The whole policy is replaced, so a stored value that is not an array of at least five elements
// puts the defaults in force instead of keeping the earlier policy.
void loadPasswordPolicy(bool administrator) {
  PasswordPolicyState::current().policy =
      PasswordPolicy::fromValue(ParameterStore::current().value(administrator ? "ADM_PASSWRD" : "PASSWORDS"));
}

bool checkNewPassword(std::string_view password, std::string_view userNumber, Date day) {
  const PasswordPolicy& policy = PasswordPolicyState::current().policy;
  // The length is counted in bytes. The cast keeps the comparison signed, so a minimum of 0 or
  // less lets even an empty password through this step.
  if (static_cast<int>(password.size()) < policy.minimumLength) {
    say(codepage::pl852("Hasło za krótkie."));
    return false;
  }
  if (policy.digits && std::none_of(password.begin(), password.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    say(codepage::pl852("Hasło musi zawierać cyfry."));
    return false;
  }
  if (policy.upperCase && !hasUpperCase(password)) {
    say(codepage::pl852("Hasło musi zawierać duże litery."));
    return false;
  }
  // A validity alone is enough to need the history: passwordStillValid will later look for the
  // entry there, so a new password is refused while the table cannot be opened.
  if (policy.validityDays == 0 && policy.reuseDays == 0) return true;
  table::Table* history = historyTable();
  if (!history) {
    say(codepage::pl852("Nie powiosła się próba wykonania kontroli hasła."));
    return false;
  }
  if (policy.reuseDays > 0) {
    const std::string number = userNumberText(userNumber);
    const auto used = newestEntry(*history, number, passwordCheck(password, number));
    // The first day of the period still counts as used. With reuseDays 30 and day 31 March the
    // limit is 1 March: an entry of 1 March blocks the password, one of 28 February does not.
    if (used && *used >= day.plusDays(-policy.reuseDays)) {
      say(codepage::pl852("Hasło było już wykorzystane w ciągu ostatnich ") + std::to_string(policy.reuseDays) +
          " dni.");
      return false;
    }
  }
  return true;
}

bool passwordStillValid(std::string_view password, std::string_view userNumber, Date day) {
  const int validity = PasswordPolicyState::current().policy.validityDays;
  if (validity <= 0) return true;
  table::Table* history = historyTable();
  // Once a validity is set, false does not only mean that the date has passed; it also covers a
  // history that cannot be opened and a password without an entry.
  if (!history) return false;
  const std::string number = userNumberText(userNumber);
  const auto set = newestEntry(*history, number, passwordCheck(password, number));
  if (!set) return false;
  // The end day itself is no longer valid. With a validity of 30 days, a password set on 1 March
  // ends on 31 March: the warning starts on 25 March with 6 days left, 30 March shows the
  // "tomorrow" text, and 31 March returns false.
  const Date end = set->plusDays(validity);
  if (end <= day) return false;
  const auto daysLeft = end.julian() - day.julian();
  if (daysLeft == 1) say(codepage::pl852("Uwaga ! Jutro hasło straci ważność !"));
  else if (daysLeft < 7) say(codepage::pl852("Uwaga ! Hasło straci ważność za ") + std::to_string(daysLeft) + " dni !");
  return true;
}

bool recordPassword(std::string_view password, std::string_view userNumber, Date day) {
  table::Table* history = historyTable();
  // Nothing is written when the table cannot be opened or the record cannot be added. The field
  // calls below rely on the appended record being the current one.
  if (!history || !history->appendBlank()) return false;
  const std::string number = userNumberText(userNumber);
  history->setField(history->layout().find("NR_UZYTK"), Value(number));
  history->setField(history->layout().find("PASSWD"), Value(passwordCheck(password, number)));
  history->setField(history->layout().find("DATA"), Value(day));
  history->commit();
  // Released after the commit, so the fields are written while the record is still held.
  history->unlockRecord(history->recno());
  return true;
}

void registerPasswordPolicyFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Reads the state at each call, so the getters follow a later INITPASSWDPARAMS.
  auto policy = [] { return PasswordPolicyState::current().policy; };
  table.add("INITPASSWDPARAMS", [](Args& args) { loadPasswordPolicy(args[0].logicalOr(false)); return Value(); },
            Reach::Program);
  table.add("CHECKPASSWD", [](Args& args) {
    return Value(checkNewPassword(args[0].strOr(""), args[1].strOr(" 0"), today()));
  }, Reach::Program);
  table.add("CHECKOUTDATE", [](Args& args) {
    return Value(passwordStillValid(args[0].strOr(""), args[1].strOr(" 0"), today()));
  }, Reach::Program);
  table.add("WRITEPASSWD", [](Args& args) {
    return Value(recordPassword(args[0].strOr(""), args[1].strOr(" 0"), today()));
  }, Reach::Program);
  table.add("GETPASSWDTIME", [policy](Args&) { return Value(policy().validityDays); }, Reach::Expressions);
  table.add("GETPASSWDMINLEN", [policy](Args&) { return Value(policy().minimumLength); }, Reach::Expressions);
  table.add("GETPASSWDDUPL", [policy](Args&) { return Value(policy().reuseDays); }, Reach::Expressions);
  table.add("GETPASSWDDIGIT", [policy](Args&) { return Value(policy().digits); }, Reach::Expressions);
  table.add("GETPASSWDUPPER", [policy](Args&) { return Value(policy().upperCase); }, Reach::Expressions);
}

}  // namespace gm::session
