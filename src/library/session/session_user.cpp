/*
 * Holds the logged-in user's record and answers what that user may do. Program code passes the
 * record in and out as an array, while the rights are read from strings in which a module's number
 * is the character position. The current module number chooses the print permissions, so changing
 * it changes those answers at once. The registered functions are thin wrappers over this state,
 * except two that look a user up in the users table.
 */
#include "library/session/session_user.h"

#include <cctype>
#include <cstdlib>

#include "library/session/users_table.h"
#include "platform/xbase/functions.h"

namespace gm::session {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

UserSession& UserSession::current() { return xbase::context().extension<UserSession>(); }

// The order of the elements is a contract with fromValue, which reads them back by position;
// change both together.
Value SessionUserRecord::toValue() const {
  return Value::makeArray({Value(number), Value(identifier), Value(name), Value(passwordCheck), Value(levels),
                           Value(directory), Value(stage), Value(recno), Value(printRights), Value(active)});
}

std::optional<SessionUserRecord> SessionUserRecord::fromValue(const Value& value) {
  // A shorter array is refused as a whole; elements past the tenth are ignored. An element of the
  // wrong type takes its default instead of failing the record.
  if (!value.isArray() || value.array().size() < 10) return std::nullopt;
  const auto& a = value.array();
  SessionUserRecord r;
  r.number = std::string(a[0].strOr(" 0"));
  r.identifier = std::string(a[1].strOr(""));
  r.name = std::string(a[2].strOr(""));
  r.passwordCheck = a[3].numOr(0);
  r.levels = std::string(a[4].strOr(""));
  r.directory = std::string(a[5].strOr(""));
  r.stage = a[6].numOr(kBeforeLoginStage);
  r.recno = a[7].numOr(0);
  r.printRights = std::string(a[8].strOr(""));
  r.active = a[9].logicalOr(true);
  return r;
}

// With levels "0305", module 2 has level 3, while module 0 or 5 lies outside the string and has no
// access. A character that is not a digit also means no access.
int UserSession::level(int module) const {
  if (module < 1 || static_cast<std::size_t>(module) > user.levels.size()) return kNoAccess;
  const char digit = user.levels[static_cast<std::size_t>(module - 1)];
  if (!std::isdigit(static_cast<unsigned char>(digit))) return kNoAccess;
  return digit - '0';
}

bool UserSession::right(int n, int module) const {
  const int l = level(module);
  // Lower numbers mean more access, so level 3 does not satisfy n = 2. The first test keeps a
  // large n from admitting a user without access.
  return l < kNoAccess && l <= n;
}

namespace {

bool permissionAt(const std::string& text, int position) {
  // Positions count from 1, and one outside the text is a refusal.
  return position >= 1 && static_cast<std::size_t>(position) <= text.size() &&
         text[static_cast<std::size_t>(position - 1)] == '1';
}

// Leading blanks are skipped and text that is no number gives 0, so " 3" is 3.
double numberOf(std::string_view text) { return std::strtod(std::string(text).c_str(), nullptr); }

// -1 is no module's number, so level finds no access for it.
int moduleArgument(const Value& v) { return v.isNumber() ? static_cast<int>(v.num()) : -1; }

}  // namespace

bool UserSession::mayPrint() const { return permissionAt(user.printRights, moduleNumber); }
// Form permissions follow 13 positions after the print ones: module 5 uses positions 5 and 18. A
// module number above 13 would read into the form positions with mayPrint.
bool UserSession::mayPrintForms() const { return permissionAt(user.printRights, moduleNumber + 13); }

double passwordCheck(std::string_view password, std::string_view userNumber) {
  std::string padded(password.substr(0, 11));
  padded.resize(11, ' ');
  double sum = 0;
  // Each character code less 23 is weighted by its position. A blank password gives 9 * 66 = 594
  // for user 0, and 2376 for user 3 after the factor of 4. The unsigned cast keeps codes above 127
  // positive.
  for (int i = 1; i <= 11; ++i) sum += i * (static_cast<unsigned char>(padded[static_cast<std::size_t>(i - 1)]) - 23);
  return sum * (numberOf(userNumber) + 1);
}

void registerSessionUserFunctions(xbase::FunctionTable& table) {
  // The session is looked up at each call, not once at registration, so the functions follow the
  // context current at that moment.
  auto session = [] { return &UserSession::current(); };
  table.add("H_SETGET", [session](Args& args) {
    // Anything but a complete record leaves the user unchanged, so the same call serves as a plain
    // read.
    if (auto record = SessionUserRecord::fromValue(args[0])) session()->user = *record;
    return session()->user.toValue();
  }, Reach::Program);
  table.add("USER_SYSTEM", [session](Args& args) {
    if (args[0].isNumber()) session()->moduleNumber = static_cast<int>(args[0].num());
    return Value(session()->moduleNumber);
  }, Reach::Expressions);
  auto number = [session](Args&) { return Value(session()->user.number); };
  table.add("USER_STR", number, Reach::Expressions);
  table.add("USER_USER", number, Reach::Expressions);
  table.add("USER_IDENT", [session](Args&) { return Value(session()->user.identifier); }, Reach::Expressions);
  table.add("USER_NAME", [session](Args&) { return Value(session()->user.name); }, Reach::Expressions);
  table.add("USER_LEVEL", [session](Args&) { return Value(session()->level()); }, Reach::Expressions);
  table.add("USER_RIGHT", [session](Args& args) {
    return Value(args[0].isNumber() && session()->right(static_cast<int>(args[0].num())));
  }, Reach::Expressions);
  table.add("USER_RMOD", [session](Args& args) {
    // A module argument that is not a number gives false.
    return Value(args[0].isNumber() && session()->right(static_cast<int>(args[0].num()), moduleArgument(args[1])));
  }, Reach::Expressions);
  table.add("USER_WYDR", [session](Args&) { return Value(session()->mayPrint()); }, Reach::Expressions);
  table.add("USER_EMI", [session](Args&) { return Value(session()->mayPrintForms()); }, Reach::Expressions);
  table.add("WEZ_UZYT", [](Args& args) {
    // This asks the users table, not the session; no active user found gives an empty text.
    auto user = findActiveUser(args[0].strOr(""));
    return Value(user ? user->identifier : std::string());
  }, Reach::Program);
  table.add("WEZ_UZYTN", [](Args& args) {
    auto user = findActiveUser(args[0].strOr(""));
    return Value(user ? user->name : std::string());
  }, Reach::Program);
}

}  // namespace gm::session
