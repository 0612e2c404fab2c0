/*
 * Checks the customer card's fields and tells or asks the user through catalogue::ask when
 * something is wrong. The checks that seek in the customer table hold an OrderGuard and a
 * RecordGuard, so the record being edited is current again on each way out. The NIP check is the
 * longest path: duplicate question first, then the structure, then the register functions, which
 * are called by name and may write company data into the card's buffer. Session variables are the
 * switches, looked up again at each check, so a change takes effect at the next one.
 */
#include "library/customers/customer_checks.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/key_functions.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/company_data.h"
#include "library/customers/customer_numbers.h"
#include "library/customers/customer_record.h"
#include "library/customers/tax_numbers.h"
#include "library/screen/kit_support.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

const Value* sessionValue(std::string_view name) { return xbase::context().memvars.find(name); }

// On means a logical true or a number other than 0, so both .T. and 1 switch it on; a variable
// that does not exist counts as off.
bool switchOn(std::string_view name) {
  const Value* value = sessionValue(name);
  return value != nullptr && (value->logicalOr(false) || value->numOr(0) != 0);
}

// A registered function of a later part of the suite (the public-register
// clients), called only when it exists.
std::optional<Value> callIfPresent(std::string_view name, xbase::ValueList args) {
  // The lookup comes first so that a missing function gives nullopt, which the caller can tell
  // from a value the function itself returned.
  if (xbase::functions().find(name) == nullptr) return std::nullopt;
  return xbase::functions().call(name, std::move(args));
}

// "Zapisz duplikat" (true) or "Zmień numer" (false).
bool duplicateKept(const std::string& text) {
  // Answers are counted from 1, so only the first button keeps the duplicate; whatever else comes
  // back counts as "Zmień numer".
  return catalogue::ask(text, {"Zapisz duplikat", polish("Zmień numer")}) == 1;
}

// The symbol of another customer whose NIP has the same digits.
std::optional<std::string> customerWithTaxDigits(table::Table& customers, std::string_view nip, std::uint32_t self) {
  const int field = customers.layout().find("NIP");
  // The number is padded to the width of the NIP field before its digits are taken, so the key is
  // built from a text as long as the stored one.
  const std::string digits = catalogue::digitsOf(catalogue::padded(nip, static_cast<std::size_t>(customers.layout().field(field).width)));
  // Without this a number that gives no digits would be compared with the customers whose own key
  // is blank.
  if (trimmed(digits).empty()) return std::nullopt;
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  customers.setOrder(order::TaxDigits);
  // Equal keys stand together in this order, so the walk ends at the first different key. The
  // edited record may come first in the run: with records 3 and 8 sharing the digits and self 3,
  // record 3 is passed over and the symbol of 8 is returned.
  for (bool found = customers.seek(Value(digits), false, false); found && customers.valid(); customers.next()) {
    if (customers.keyValue().strOr("") != digits) break;
    if (customers.recno() != self) return trimmed(customers.field(customers.layout().find("KLIENT")).strOr(""));
  }
  return std::nullopt;
}

bool inPoland(const Value& buffer) { return trimmed(slotValue(buffer, Slot::CountryCode).strOr("")) == "PL"; }

// The REGON lookup of a new Polish customer, when it is switched on (and,
// with GUSQ, wanted) and its client exists.
void fillFromRegister(std::string_view nip, Value& buffer) {
  // The switch and the country are tested before the question, so nobody is asked about a lookup
  // that would not run. With GUSQ off the lookup starts without asking.
  if (!switchOn("GUSKL") || !inPoland(buffer)) return;
  if (switchOn("GUSQ") && catalogue::ask(polish("Pobrać dane z bazy GUS ?"), {"Tak", "Nie"}) != 1) return;
  const std::optional<Value> company = callIfPresent("GETFROMBIR", {taxNumberForRegisters(nip), false});
  // No client, a result that is not an array and an empty array all leave the buffer as it was.
  if (company && company->isArray() && !company->array().empty()) fillFromCompany(buffer, CompanyData::fromRecord(*company));
}

}  // namespace

bool fieldRequired(std::string_view field) {
  const Value* list = sessionValue("MKLPOLA");
  if (list == nullptr || !list->isText() || field.empty()) return false;
  // The blank added to the list lets its last name match too: "NIP KONTO" becomes "NIP KONTO ",
  // which holds "KONTO ". The blank after the name keeps "KOD" from matching a listed "KODP".
  return (list->str() + " ").find(std::string(field) + " ") != std::string::npos;
}

bool emailAddressValid(std::string_view text) {
  const std::string address = trimmed(text);
  if (address.empty()) return true;
  const std::size_t at = address.find('@');
  if (at == std::string::npos) return false;
  // The view points into the local address, so it must not outlive it.
  const std::string_view domain = std::string_view(address).substr(at + 1);
  const std::size_t dot = domain.find('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

bool symbolTaken(table::Table& customers, std::string_view symbol) {
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  customers.setOrder(order::Symbol);
  // Padding to the full field width makes the key a whole symbol, so "AB" is not taken for the
  // start of "ABC".
  const std::string key = catalogue::padded(trimmed(symbol), static_cast<std::size_t>(
                                                                  customers.layout().field(customers.layout().find("KLIENT")).width));
  if (!customers.seek(Value(key), false, false)) return false;
  catalogue::ask(polish("Klient o symbolu ") + trimmed(symbol) + polish(" już istnieje."), {});
  return true;
}

bool headOfficeExists(table::Table& customers, std::string_view symbol) {
  // A customer without a head office is normal, so a blank symbol passes before the table is
  // touched.
  if (trimmed(symbol).empty()) return true;
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  customers.setOrder(order::Symbol);
  const std::string key = catalogue::padded(trimmed(symbol), static_cast<std::size_t>(
                                                                  customers.layout().field(customers.layout().find("KLIENT")).width));
  if (customers.seek(Value(key), false, false)) return true;
  catalogue::ask(polish("Brak klienta ") + trimmed(symbol), {});
  return false;
}

bool taxNumberAccepted(table::Table& customers, std::string_view nip, CardMode mode, std::uint32_t self, Value& buffer) {
  const bool adding = mode == CardMode::Adding;
  bool accepted = true;
  if (!trimmed(nip).empty()) {
    // An added customer has no record yet, so 0 is passed as self and a match on any existing
    // record counts. The user's answer is only kept in accepted; the steps below still run and do
    // not change it.
    if (const std::optional<std::string> other = customerWithTaxDigits(customers, nip, adding ? 0 : self))
      accepted = duplicateKept(polish("Uwaga - Duplikat!!!;Klient ") + *other + polish(";ma ten sam numer NIP;(") +
                               trimmed(nip) + ").");
  }
  if (trimmed(nip).empty()) return accepted;
  // Foreign numbers leave here, before the Polish structure test, which does not apply to them.
  if (foreignTaxNumber(nip)) {
    if (adding && switchOn("VIESKL")) callIfPresent("SPRVIESAPI", {trimmed(nip), false});
    return accepted;
  }
  if (!taxNumberValid(nip)) {
    catalogue::ask(polish("Niepoprawna struktura NIP"), {});
  } else if (adding && switchOn("VATKL") && inPoland(buffer)) {
    // When PRNNIP is not set the function still gets its third argument, as an empty value.
    const Value* print = sessionValue("PRNNIP");
    callIfPresent("SPRVATNIP", {std::string(nip), false, print ? *print : Value()});
  }
  if (adding) fillFromRegister(nip, buffer);
  return accepted;
}

bool accountAccepted(table::Table& customers, Value& buffer, std::uint32_t self) {
  // This is a reference into the buffer, so assigning the derived account below changes the card
  // itself.
  Value& account = slot(buffer, Slot::Account);
  if (trimmed(account.strOr("")).empty()) {
    const std::string derived = nextCustomerAccount(customers, trimmed(slotValue(buffer, Slot::Symbol).strOr("")));
    if (derived.empty()) return false;
    account = derived;
    return true;
  }
  // Passing self keeps the customer's own stored account from being reported as a duplicate when a
  // changed card is saved.
  const std::optional<std::string> other = customerWithAccount(customers, account.strOr(""), self);
  if (!other) return true;
  return duplicateKept(polish("Uwaga - Duplikat!!!;Klient ") + *other + polish(";ma ten sam numer konta:;") +
                       trimmed(account.strOr("")));
}

}  // namespace gm::customers
