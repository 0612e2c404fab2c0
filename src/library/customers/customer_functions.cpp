/*
 * Puts the customers library's functions into the function table under the names that programs and
 * expressions call them by. The wrappers turn loosely typed arguments into what the library
 * routines take, with blanks, zero or nil standing in for a value of another type, and turn the
 * results back into values. The customers table and the console are looked up at each call.
 * Without them the memo, consent, dash-removal and name-search functions answer false, while the
 * tax-number check answers true.
 */
#include "library/customers/customer_functions.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/customers/account_chooser.h"
#include "library/customers/amount_words.h"
#include "library/customers/bank_accounts.h"
#include "library/customers/customer_addition.h"
#include "library/customers/customer_addresses.h"
#include "library/customers/customer_checks.h"
#include "library/customers/customer_code_fields.h"
#include "library/customers/customer_code_lookup.h"
#include "library/customers/customer_hot_keys.h"
#include "library/customers/contact_report.h"
#include "library/customers/customer_list_report.h"
#include "library/customers/customer_memo.h"
#include "library/customers/customer_name_search.h"
#include "library/customers/customer_numbers.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_references.h"
#include "library/customers/personal_data_consent.h"
#include "library/customers/customer_register.h"
#include "library/customers/register_checks.h"
#include "library/customers/shop_functions.h"
#include "library/customers/settlement_helpers.h"
#include "library/customers/tax_numbers.h"
#include "library/screen/form_objects.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using xbase::Args;
using xbase::Value;

// An argument that is no number gives "0", while a number that cannot be put into words gives an
// empty text.
Value words(Args& a) {
  if (!a[0].isNumber()) return Value("0");
  return Value(amountInWords(a[0].num()).value_or(""));
}

// Unlike SLOWNIE, an argument that is no number counts as 0.
Value zlotyWords(Args& a) { return Value(amountInZloty(a[0].numOr(0)).value_or("")); }

// The currency code decides the form of the line: "ZLN" gives the label, a colon and the amount in
// zloty, and another code puts the currency's full name between label and colon. The label is the
// third argument when that is text.
Value amountLine(Args& a) {
  const std::string label = a[2].isText() ? a[2].str() : codepage::pl852("Słownie");
  const double amount = a[0].numOr(0);
  const std::string currency = catalogue::trimmed(a[1].strOr(""));
  if (currency == "ZLN") return Value(label + ": " + amountInZloty(amount).value_or(""));
  return Value(label + " " + currencies::currencyFullName(currency) + ": " + amountInWords(amount).value_or(""));
}

Value accountOfText(Args& a) { return Value::makeArray({Value(accountInText(a[0].strOr(""))), Value()}); }

// NRKLI(symbol, @found)
Value nextAccount(Args& a) {
  // Keeps the table in use until the function returns. If it cannot be used, the account is empty
  // and @found becomes false.
  const catalogue::TableUse customers(kCustomersTable, "");
  const std::string account = customers ? nextCustomerAccount(*customers, catalogue::trimmed(a[0].strOr(""))) : "";
  if (a.size() > 1) a.ref(1) = !account.empty();
  return Value(account);
}

// SPRKLNIP(NIP, symbol, @buffer): the mode is the register's action letter.
Value checkTaxNumber(Args& a) {
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  if (customers == nullptr) return true;
  const Value* action = xbase::context().memvars.find("F");
  // A missing F or a letter other than "D" means updating.
  const CardMode mode = action != nullptr && action->strOr("") == "D" ? CardMode::Adding : CardMode::Updating;
  Value own;
  // Without a third argument the check gets a local value to fill, which is dropped on return.
  Value& buffer = a.size() > 2 ? a.ref(2) : own;
  return taxNumberAccepted(*customers, a[0].strOr(""), mode, customers->recno(), buffer);
}

// ISKLROZR(symbol, date, field object)
Value settlementsOf(Args& a) {
  std::optional<xbase::Date> lastBefore;
  // An empty date counts as no date.
  const std::optional<xbase::Date> from = a[1].isDate() && !a[1].date().empty() ? std::optional(a[1].date()) : std::nullopt;
  const bool found = hasSettlementDocuments(a[0].strOr(""), from, &lastBefore);
  // When no documents are found, the field's description shows the date put in lastBefore, in a
  // form such as "24.03.15", or eight blanks, the same width, to wipe an older one.
  if (screen::FormField* field = screen::fieldOf(a[2]); field != nullptr && !found)
    field->description = lastBefore ? xbase::formatDate(*lastBefore, "yy.mm.dd") : std::string(8, ' ');
  return found;
}

Value removeDashes(Args&) {
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  return customers != nullptr && removeTaxNumberDashes(*customers);
}

Value consent(Args&) {
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  return customers != nullptr && personalDataConsent(*customers);
}

Value nameFragment(Args&) {
  console::Console* console = console::currentConsole();
  table::Table* customers = catalogue::openedTable(kCustomersTable);
  return console != nullptr && customers != nullptr && searchCustomersByNameFragment(*console, *customers);
}

Value memo(Args& a) {
  console::Console* console = console::currentConsole();
  return console != nullptr && editRecordMemo(*console, a[0].strOr(""), a[1].strOr(""), a[2].strOr(""));
}

}  // namespace

// Registers the groups from the library's other sources first and then the wrappers above.
// Reach::Expressions opens a function to expression text; the wrappers that use the customers
// table, the screen or by-reference arguments are registered with Reach::Program.
void registerCustomerFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  registerCustomerRegisterFunctions(table);
  registerCustomerAdditionFunctions(table);
  registerSettlementHelperFunctions(table);
  registerAccountChooserFunctions(table);
  registerCustomerListReport(table);
  registerContactReports(table);
  registerRegisterCheckFunctions(table);
  registerCustomerCodeFieldFunctions(table);
  registerCustomerCodeLookup(table);
  registerShopFunctions(table);
  table.add("SLOWNIE", words, Reach::Expressions);
  table.add("DEKLIZLGR", zlotyWords, Reach::Expressions);
  table.add("FORM_SLOWNIE", amountLine, Reach::Program);
  table.add("SEEKACCOUNT", accountOfText, Reach::Expressions);
  table.add("POPRNIP", [](Args& a) { return Value(taxNumberValid(a[0].strOr(""))); }, Reach::Expressions);
  table.add("NRKLI", nextAccount, Reach::Program);
  table.add("SPRKLNIP", checkTaxNumber, Reach::Program);
  table.add("ISKLROZR", settlementsOf, Reach::Program);
  table.add("KRESKINIP", removeDashes, Reach::Program);
  table.add("NOTES", memo, Reach::Program);
  table.add("STDANEOSOB", consent, Reach::Program);
  table.add("SZUKFRNAZWY", nameFragment, Reach::Program);
  table.add("OPENWWW", [](Args& a) {
    // Blankness is tested on the trimmed address, but the address is passed on untrimmed.
    if (!catalogue::trimmed(a[0].strOr("")).empty()) openWebAddress(a[0].strOr(""));
    return Value();
  }, Reach::Program);
  table.add("OPENMAIL", [](Args& a) {
    if (!catalogue::trimmed(a[0].strOr("")).empty()) openMailClient(a[0].strOr(""));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::customers
