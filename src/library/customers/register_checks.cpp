/*
 * Binds names that programs call to the register clients. A function typically takes a NIP or an
 * account from its arguments, brings it to the form the client wants, tells the user about
 * problems and gives back a code, a flag or an array. The checks made for the current customer
 * also leave a record in one of two log tables, by way of appendLog; the plain queries only hand
 * over the answer. Shared helpers tell a failed transfer themselves, so their callers just stop or
 * return an empty result.
 */
#include "library/customers/register_checks.h"

#include <filesystem>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/customers/customer_record.h"
#include "library/customers/flat_file_download.h"
#include "library/customers/nip_check_print.h"
#include "library/customers/regon_comparison.h"
#include "library/customers/tax_numbers.h"
#include "library/registers/json_value.h"
#include "library/registers/register_settings.h"
#include "library/session/session_user.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kNipLogTable = 303;
constexpr int kAccountLogTable = 305;

void tell(const std::string& text) { catalogue::ask(text, {}); }

// Takes out dashes and blanks only. Letters stay, so "PL 123-45" gives "PL12345" and a country
// prefix can still be recognised afterwards.
std::string digitsOf(std::string_view text) {
  std::string out;
  for (char c : withoutDashes(text))
    if (c != ' ') out += c;
  return out;
}

// Reads the calling program's variable F, which holds "D" while a customer is being added. A
// variable that is missing or holds no text counts as not adding.
bool addingCustomer() {
  const Value* action = xbase::context().memvars.find("F");
  return action != nullptr && action->strOr("") == "D";
}

// Gives an empty symbol when the customer table is not open or stands past its end, which makes
// appendLog do nothing.
std::string currentSymbol() {
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  if (customers == nullptr || customers->eof()) return {};
  return trimmed(customers->field(customers->layout().find("KLIENT")).strOr(""));
}

int field(const table::Table& t, std::string_view name) { return t.layout().find(name); }

// Appends the current customer's log record (the fields by name) and its
// change-register row ("NOWY" "REKORD"); nothing for an empty symbol.
void appendLog(int number, std::string_view alias,
               const std::vector<std::pair<std::string_view, Value>>& fields, std::string newValue) {
  const std::string symbol = currentSymbol();
  if (symbol.empty()) return;
  // A log that does not open, or a record that cannot be appended, ends the logging quietly; the
  // check's result still reaches the caller.
  const catalogue::TableUse log(number, "AP");
  if (!log) return;
  table::Table::FieldValues values{{field(*log, "KLIENT"), Value(symbol)},
                                   {field(*log, "NR_UZYTK"), Value(session::UserSession::current().user.number)}};
  // The names are looked up in the layout of the log just opened, so the two log tables can share
  // this code with different fields.
  for (const auto& [name, value] : fields) values.emplace_back(field(*log, name), value);
  if (!log->appendRecord(values)) return;
  log->commit();
  changes::ChangeRegister& changeRegister = changes::changeRegister();
  // The row refers to the log record by its number, so it can be written only after the append has
  // succeeded.
  if (changeRegister.active())
    changeRegister.append({{"NOWY", Value("REKORD"), Value(std::move(newValue))}},
                          {std::string(alias), symbol, "", "", "", static_cast<double>(log->recno())});
}

// ZAPSPRNIP: the result code of a NIP check for the current customer.
void logNipCheck(int code, bool national) {
  const xbase::LocalNow now = xbase::localNow();
  appendLog(kNipLogTable, "SNIP",
            {{"DATA", Value(now.date)}, {"CZAS", Value(now.clockText())}, {"WYNIK", Value(static_cast<double>(code))},
             {"BAZA", Value(national)}},
            std::to_string(code));
}

// An account check's outcome: the NIP the register named, its message, the
// request's date-time "dd-mm-yyyy hh:mm:ss" and verification id.
struct AccountResult {
  std::string nip, message, dateTime, verification;
};

// An account is the customer's when the register gave no message and named the same NIP:
// "1234563218" matches a card's "123-456-32-18". An empty NIP from the register is refused first,
// otherwise it would match a customer who has none.
bool accountIsCustomers(const AccountResult& result, std::string_view customerNip) {
  return result.message.empty() && !trimmed(result.nip).empty() && trimmed(result.nip) == trimmed(withoutDashes(customerNip));
}

// ZAPSPRBL: the account check of the current customer.
void logAccountCheck(const AccountResult& result, std::string_view account, std::string_view customerNip) {
  const bool positive = accountIsCustomers(result, customerNip);
  xbase::Date date = xbase::today();
  std::string time = xbase::localNow().clockText();
  // A positive result is logged with the moment the answer carries, any other with the
  // workstation's clock. The stamp needs 19 characters: 10 for the date, one blank, then 8 for the
  // time from index 11. A shorter one falls back to the clock.
  if (positive && result.dateTime.size() >= 19) {
    date = xbase::parseDate(result.dateTime.substr(0, 10), "dd-mm-yyyy", 1950);
    time = result.dateTime.substr(11, 8);
  }
  const std::string letter = positive ? "T" : "N";
  appendLog(kAccountLogTable, "SBL",
            {{"DATA", Value(date)}, {"CZAS", Value(time)}, {"WYNIK", Value(letter)},
             {"WERYF", Value(result.verification)}, {"NIP", Value(result.nip)}, {"NRRACH", Value(std::string(account))}},
            letter);
}

// No value means that the transfer failed and the user has been told, so callers add no message. A
// message from the register itself is not a failure and comes back inside the answer. The default
// day is worked out anew at each call.
std::optional<registers::WhiteListAnswer> whiteList(std::string_view account, xbase::Date day = xbase::today()) {
  registers::WhiteListAnswer answer = registers::whiteListByAccount(
      registers::sessionEndpoints(), digitsOf(account), xbase::formatDate(day, "yyyy-mm-dd"));
  if (!answer.problem.empty()) {
    tell(answer.problem);
    return std::nullopt;
  }
  return answer;
}

std::string flatFileDay() { return xbase::toDtos(xbase::today()); }

// The VAT status of a NIP, a failed transfer told and, with `show`, the
// service's code and message; with print flag 1 and a code received the
// result form is printed.
registers::VatStatusAnswer vatStatusShown(std::string_view nip, bool show, const Value& print) {
  registers::VatStatusAnswer answer = registers::vatStatus(registers::sessionEndpoints(), nip);
  // A failed transfer is told even without `show`, and then takes the place of the code and
  // message.
  if (!answer.problem.empty()) tell(answer.problem);
  else if (show) tell(answer.code + ";" + answer.message);
  // Printing does not depend on `show`, but needs a code: without one there is no result to put on
  // the form.
  if (print.numOr(0) == 1 && !answer.code.empty()) printNipCheck(nip, answer.message);
  return answer;
}

// VERYNIP(NIP, @message, show, print)
Value vatStatusFunction(Args& a) {
  const registers::VatStatusAnswer answer = vatStatusShown(a[0].strOr(""), a[2].logicalOr(false), a[3]);
  // The message goes back through the caller's second argument, which is written only when it was
  // passed.
  if (a.size() > 1) a.ref(1) = Value(answer.message);
  return Value(answer.code);
}

// SPRVATNIP(NIP, show, print)
Value vatCheck(Args& a) {
  const std::string nip = digitsOf(a[0].strOr(""));
  // A foreign number ends here with an empty value: the VAT service is not asked and nothing is
  // logged.
  if (foreignTaxNumber(nip)) {
    if (a[1].logicalOr(false)) tell(polish("NIP zagraniczny"));
    return Value();
  }
  const registers::VatStatusAnswer answer = vatStatusShown(taxNumberForRegisters(nip), a[1].logicalOr(false), a[2]);
  // The service's letter becomes the number that is logged and returned: "C" gives 0, "Z" 7, "N" 1
  // and "I" 2. Any other letter, and the empty code of a failed transfer, leaves 9.
  static constexpr std::pair<std::string_view, int> kCodes[] = {{"C", 0}, {"Z", 7}, {"N", 1}, {"I", 2}};
  int code = 9;
  for (const auto& [letter, number] : kCodes)
    if (answer.code == letter) code = number;
  // While a customer is being added the table's current record is not the new one, so a log record
  // would name the wrong customer.
  if (!addingCustomer()) logNipCheck(code, true);
  return Value(static_cast<double>(code));
}

// VIES's answer on a number beginning with its country code, a failed
// transfer or a fault told and, with `show`, validity, name and address.
registers::ViesAnswer viesShown(std::string_view given, bool show) {
  const std::string number = viesNumber(given);
  // "DE123456789" is split into "DE" and "123456789". The limit keeps a number shorter than two
  // characters from being cut beyond its end, which would throw.
  const std::size_t split = std::min<std::size_t>(2, number.size());
  registers::ViesAnswer answer =
      registers::viesCheck(registers::sessionEndpoints(), std::string_view(number).substr(0, split),
                           std::string_view(number).substr(split));
  // Three outcomes in this order: the transfer failed, the service answered with a fault instead
  // of a verdict, or there is a verdict. The first two are told regardless of `show`.
  if (!answer.problem.empty()) {
    tell(answer.problem);
  } else if (answer.valid.empty()) {
    std::string text = polish("Błąd przetwarzania: ") + answer.fault;
    if (answer.fault.starts_with("INVALID_INPUT")) text += ";prawdopodobnie niepoprawny numer NIP";
    tell(text);
  } else if (show) {
    tell(answer.valid + ";" + answer.name + ";" + answer.address);
  }
  return answer;
}

// VERYVIESAPI(country code and number, @result, show)
Value viesFunction(Args& a) {
  const std::string number(a[0].strOr(""));
  const registers::ViesAnswer answer = viesShown(number, a[2].logicalOr(false));
  // The second argument receives the fault when there is no verdict, otherwise the number as the
  // caller gave it, followed by the verdict.
  if (a.size() > 1) a.ref(1) = Value(answer.valid.empty() ? answer.fault : number + " " + answer.valid);
  // False stands for an invalid number as well as for no verdict; the second argument tells them
  // apart.
  return Value(answer.valid.starts_with("true"));
}

// SPRVIESAPI(NIP, show)
Value viesCheck(Args& a) {
  const std::string nip = trimmed(a[0].strOr(""));
  // Stays without a value when nothing was decided: an empty NIP, a failed transfer or a fault.
  // Below, valid gives code 3, invalid 4 and undecided 5.
  std::optional<bool> valid;
  if (!nip.empty()) {
    // Asked without `show`, so that only failures are told there and the verdict is worded here.
    const registers::ViesAnswer answer = viesShown(nip, false);
    if (!answer.valid.empty()) valid = answer.valid.starts_with("true");
    if (a[1].logicalOr(false))
      tell("NIP w UE: " + nip + " jest " + (valid.value_or(false) ? "Poprawny" : "Niepoprawny"));
  }
  const int code = valid ? (*valid ? 3 : 4) : 5;
  if (!addingCustomer()) logNipCheck(code, false);
  return Value(static_cast<double>(code));
}

// VERRACHBL(account, NIP)
Value accountByService(Args& a) {
  const std::string account = digitsOf(a[0].strOr(""));
  const std::optional<registers::WhiteListAnswer> answer = whiteList(account);
  // The returned true says only that the function ran; the outcome is in the message and the log.
  // A check that got no answer is not logged.
  if (!answer) return true;
  const AccountResult result{answer->nip, answer->message, answer->requestDateTime, answer->requestId};
  tell(accountIsCustomers(result, a[1].strOr("")) ? polish("Rachunek poprawny")
                                                  : polish("Rachunek NIE jest poprawny;") + result.message);
  logAccountCheck(result, account, a[1].strOr(""));
  return true;
}

// VERRACHPP(account, NIP)
Value accountByFlatFile(Args& a) {
  const std::string account = digitsOf(a[0].strOr(""));
  const std::string nip = trimmed(withoutDashes(a[1].strOr("")));
  const std::string day = flatFileDay();
  const std::optional<registers::FlatFileVerdict> verdict = registers::flatFileCheck(flatFileDirectory(), day, nip, account);
  // No verdict means the day's lists were not found, which is told but not logged, as no check
  // took place.
  if (!verdict) {
    tell(polish("Nie znaleziono Pliku Płaskiego"));
    return true;
  }
  tell(verdict->message.empty() ? polish("Rachunek jest poprawny") : polish("Rachunek Nie jest poprawny"));
  // Turns the day's YYYYMMDD into the service's "dd-mm-yyyy hh:mm:ss": the day from index 6, the
  // month from 4, the year from 0. logAccountCheck cuts the stamp by position, so the layout must
  // be exactly this one.
  const std::string dateTime = day.substr(6, 2) + "-" + day.substr(4, 2) + "-" + day.substr(0, 4) + " " +
                               xbase::localNow().clockText();
  logAccountCheck({verdict->nip, verdict->message, dateTime, verdict->verification}, account, a[1].strOr(""));
  return true;
}

// GETFROMBL(account, date)
Value whiteListFunction(Args& a) {
  // The caller's date counts only when it is a date and not empty; otherwise the question is put
  // for today.
  const std::optional<registers::WhiteListAnswer> answer =
      a.size() > 1 && a[1].isDate() && !a[1].date().empty() ? whiteList(a[0].strOr(""), a[1].date())
                                                             : whiteList(a[0].strOr(""));
  // An empty array tells the caller that there is no answer; otherwise the array has four
  // elements, which callers reach by position.
  if (!answer) return Value::makeArray();
  return Value::makeArray({Value(answer->nip), Value(answer->message), Value(answer->requestDateTime),
                           Value(answer->requestId)});
}

// VERYPP(NIP, account)
Value flatFileFunction(Args& a) {
  // A date as third argument checks against the lists of that day instead of today's.
  const std::string day = a.size() > 2 && a[2].isDate() ? xbase::toDtos(a[2].date()) : flatFileDay();
  const std::optional<registers::FlatFileVerdict> verdict =
      registers::flatFileCheck(flatFileDirectory(), day, digitsOf(a[0].strOr("")), digitsOf(a[1].strOr("")));
  if (!verdict) return Value::makeArray();
  return Value::makeArray({Value(verdict->nip), Value(verdict->message), Value(verdict->day),
                           Value(verdict->verification), Value(verdict->hash)});
}

// GETFROMBIR(NIP, show)
Value regonFunction(Args& a) {
  const registers::RegonAnswer answer = registers::regonCompany(registers::sessionEndpoints(), a[0].strOr(""));
  if (!answer.company) {
    // A problem text beginning with "-" is not shown; the caller gets the same empty value as for
    // the problems that are told.
    if (!answer.problem.empty() && !answer.problem.starts_with("-")) tell(answer.problem);
    return Value();
  }
  xbase::ValueList values;
  std::string joined;
  for (const std::string& value : *answer.company) {
    values.emplace_back(value);
    // The separator is set only once there is text before it, so "", "A", "B" are shown as "A;B"
    // while the returned array keeps all three values.
    joined += (joined.empty() ? "" : ";") + value;
  }
  if (a[1].logicalOr(false)) tell(joined);
  return Value::makeArray(std::move(values));
}

}  // namespace

// Must run before a program calls one of these names. The names and the order of the arguments are
// what the calling programs depend on; the C++ functions behind them can be renamed freely.
void registerRegisterCheckFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("SPRVATNIP", vatCheck, Reach::Program);
  table.add("SPRVIESAPI", viesCheck, Reach::Program);
  table.add("VERRACHBL", accountByService, Reach::Program);
  table.add("VERRACHPP", accountByFlatFile, Reach::Program);
  table.add("VERYNIP", vatStatusFunction, Reach::Program);
  table.add("VERYVIESAPI", viesFunction, Reach::Program);
  table.add("GETFROMBL", whiteListFunction, Reach::Program);
  table.add("VERYPP", flatFileFunction, Reach::Program);
  // Without a date it prepares today's file, the same day that VERRACHPP checks against.
  table.add("GETPP", [](Args& a) {
    return Value(prepareFlatFile(a[0].isDate() ? xbase::toDtos(a[0].date()) : flatFileDay()));
  }, Reach::Program);
  table.add("GETFROMBIR", regonFunction, Reach::Program);
  table.add("U_FROMJSON", [](Args& a) { return registers::valueFromJson(a[0].strOr("")); }, Reach::Program);
  // Returns true whether or not there was a current customer to compare, so the result says
  // nothing about the data.
  table.add("WERYDANKLI", [](Args& a) {
    if (table::Table* customers = catalogue::openedTable(kCustomersTable); customers != nullptr && !customers->eof())
      compareWithRegon(*customers, a[0].strOr(""));
    return Value(true);
  }, Reach::Program);
  table.add("GETFROMCEIDG", [](Args& a) {
    registers::ceidgQuery(registers::sessionEndpoints(), digitsOf(a[0].strOr("")));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::customers
