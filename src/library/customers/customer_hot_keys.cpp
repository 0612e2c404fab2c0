/*
 * Attaches keys and context menus to the customer register and carries out what they start. The
 * actions hold no customer: those that need one read the open customers table when they are run,
 * so they work on the record it stands on then. Actions that change the record or the page ask the
 * running register to refresh; others show, print or hand field values to functions called by
 * name. The keys go into the register group's hot keys, the menus through ADDCONTEXTMENU.
 */
#include "library/customers/customer_hot_keys.h"

#include <functional>
#include <string_view>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/address_label.h"
#include "library/customers/customer_addresses.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_memo.h"
#include "library/customers/customer_name_search.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_store.h"
#include "library/customers/personal_data_consent.h"
#include "library/customers/tax_numbers.h"
#include "library/screen/kit_support.h"
#include "library/screen/register_group.h"
#include "library/screen/register_run.h"
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;
namespace key = console::key;

// Needed for the one action here that goes through the whole table, the removal of dashes.
constexpr int kWholeTableRight = 1;

table::Table* customers() { return catalogue::openedTable(kCustomersTable); }

// A field of the current customer ("" past the end).
std::string current(std::string_view field) {
  // A closed table or a field the table lacks gives "" as well, so callers can pass the result on
  // without a test.
  table::Table* table = customers();
  if (table == nullptr || table->eof() || table->layout().find(field) < 0) return {};
  return std::string(table->field(table->layout().find(field)).strOr(""));
}

void tell(const std::string& text) { catalogue::ask(text, {}); }

// A function of another part of the suite, by name.
void runByName(std::string_view name, xbase::ValueList args) { xbase::functions().call(name, std::move(args)); }

void repaint() {
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

// An action on the customer table that the register shows again when it
// changed the current customer or its record.
void onCustomers(bool (*action)(table::Table&)) {
  // A false result means there is nothing new to show, so no refresh follows.
  if (table::Table* table = customers(); table != nullptr && action(*table)) repaint();
}

bool searchByNameFragment(table::Table& table) {
  console::Console* console = console::currentConsole();
  return console != nullptr && searchCustomersByNameFragment(*console, table);
}

void editDescription() {
  console::Console* console = console::currentConsole();
  if (console != nullptr && editRecordMemo(*console, "KL", "OPIS", polish("Opis klienta ") + trimmed(current("KLIENT"))))
    repaint();
}

void switchPage() {
  // The page is shared with the card form, which asks shownPage() for the fields to build in
  // update mode, so the switch changes what is edited there too.
  showPage(shownPage() == CardPage::Bank ? CardPage::Other : CardPage::Bank);
  repaint();
}

void showEmail() {
  tell(polish("Pełny adres mailowy klienta: ") + trimmed(current("KLIENT")) + ";" + trimmed(current("TELEX")));
}

Value sessionValue(std::string_view name) {
  const Value* value = xbase::context().memvars.find(name);
  return value != nullptr ? *value : Value();
}

// The sending dialog with the customer's e-mail address and its code as
// subject.
void mailCustomer() { runByName("ARVOSENDMAIL", {current("TELEX"), current("KLIENT"), Value()}); }

// One row of the key table; a row that leaves out the last member needs no right.
struct HotKey {
  int key;
  std::string_view label;
  std::function<void()> action;
  int right = screen::kNoRightNeeded;
};

// Made afresh at each call, so the caller may move the actions out of it. The labels are string
// literals, which is why views of them are enough.
std::vector<HotKey> hotKeys() {
  return {
      {key::f(2), "Opis klienta", editDescription},
      {key::ctrlF(2), "Zmiana wyświetlanych danych klienta", switchPage},
      {key::shiftF(11), "Dane osobowe klienta - zgoda na przetwarzanie", [] { onCustomers(personalDataConsent); }},
      {key::altF(10), "Mail", mailCustomer},
      {key::altF(11), "Internet", [] { openWebAddress(current("WWW")); }},
      {key::shiftF(12), "Szukaj wg fragmentu nazwy", [] { onCustomers(searchByNameFragment); }},
      {key::f(11), "Nalepka adresowa",
       [] {
         if (table::Table* table = customers()) printAddressLabel(*table);
       }},
      {key::ctrlF(10), "Pełny adres mailowy", showEmail},
      {key::ctrlF(11), "Usunięcie kresek z nr NIP",
       [] {
         if (table::Table* table = customers(); table != nullptr && removeTaxNumberDashes(*table)) repaint();
       },
       kWholeTableRight},
      {key::ctrlF(12), "Czy podatnik VAT",
       [] { runByName("SPRVATNIP", {current("NIP"), true, sessionValue("PRNNIP")}); }},
      {key::altF(12), "Weryfikacja NIP europejskiego", [] { runByName("SPRVIESAPI", {trimmed(current("NIP")), true}); }},
      {key::alt('r'), "Weryfikacja rachunku bankowego na BL",
       [] { runByName("VERRACHBL", {current("NRRACHBANK"), current("NIP")}); }},
      {key::alt('p'), "Weryfikacja rachunku bankowego z PP",
       [] { runByName("VERRACHPP", {current("NRRACHBANK"), current("NIP")}); }},
      {key::alt('w'), "Kontrola danych z bazą GUS", [] { runByName("WERYDANKLI", {current("NIP")}); }},
  };
}

// Wraps an action as a code block that ignores its arguments and returns nil; the block owns the
// action.
Value blockOf(std::function<void()> action) {
  return Value(xbase::nativeBlock([action = std::move(action)](std::span<Value>) {
    action();
    return Value();
  }));
}

}  // namespace

void addCustomerHotKeys() {
  screen::RegisterGroup& group = screen::registerGroup();
  for (HotKey& hot : hotKeys()) {
    screen::GroupEntry entry;
    entry.block = blockOf(std::move(hot.action));
    entry.label = polish(hot.label);
    entry.right = hot.right;
    group.add(group.hotKeys, hot.key, std::move(entry));
  }
}

void addCustomerContextMenus() {
  // Builds the two parallel lists ADDCONTEXTMENU is given: a label and its block have the same
  // position. The area is one row high, with both columns inclusive.
  const auto menu = [](int left, int right, std::vector<std::pair<std::string_view, std::function<void()>>> entries) {
    xbase::ValueList labels, blocks;
    for (auto& [label, action] : entries) {
      labels.emplace_back(polish(label));
      blocks.push_back(blockOf(std::move(action)));
    }
    // The row comes from the web field for both menus, which relies on the e-mail field standing
    // in the same row.
    const CardField& row = *cardField(Slot::Web);
    xbase::functions().call("ADDCONTEXTMENU", {Value::makeArray({row.row, left, row.row, right}),
                                               Value::makeArray({Value::makeArray(std::move(labels)),
                                                                 Value::makeArray(std::move(blocks))})});
  };
  const CardField& web = *cardField(Slot::Web);
  const CardField& email = *cardField(Slot::Email);
  // A field 30 wide from column 10 covers columns 10 to 39, hence the - 1.
  menu(web.col, web.col + web.width - 1, {{"Otwórz stronę www", [] { openWebAddress(current("WWW")); }}});
  menu(email.col, email.col + email.width - 1,
       {{"Otwórz pocztę", [] { openMailClient(current("TELEX")); }}, {"Wyślij pocztę z załącznikiem", mailCustomer}});
}

bool removeTaxNumberDashes(table::Table& customers) {
  // Answers count from 1, so 2 is "Tak"; another result changes nothing and returns false.
  if (catalogue::ask(polish("Funkcja usunie z numeru NIP kreski wszystkim klientom. Wykonać?"), {"Nie", "Tak"}) != 2)
    return false;
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // This and the two guards below put back the selected area, the order and the record when the
  // function ends.
  const table::AreaSelection selected(areas, customers.area());
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  const int nip = customers.layout().find("NIP");
  const std::size_t width = static_cast<std::size_t>(customers.layout().field(nip).width);
  // Order 0 walks the records as they lie in the table, so rewriting a tax number cannot move its
  // record within the order being followed.
  customers.setOrder(0);
  for (customers.first(); customers.valid(); customers.next()) {
    if (customers.field(nip).strOr("").find('-') == std::string::npos) continue;
    rewriteCurrentCustomer(customers, [&] {
      // Taking out dashes shortens the text, so it is padded back to the field's width: in a field
      // of 13, "123-456-78-90" becomes ten digits and three blanks.
      customers.setField(nip, Value(catalogue::padded(trimmed(withoutDashes(customers.field(nip).strOr(""))), width)));
    });
  }
  // True once the run was confirmed, even when no number held a dash.
  return true;
}

}  // namespace gm::customers
