/*
 * Runs the customer card as a dialog over whatever the caller was doing and appends the result.
 * The registered function unpacks its arguments and calls addCustomerFromOutside, which saves the
 * caller's state, opens the tables, paints the card, reads the form into the buffer and passes
 * that to appendCard. The buffer carries the data through all these steps.
 */
#include "library/customers/customer_addition.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_form.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_store.h"
#include "library/customers/customer_tables.h"
#include "library/screen/register_run.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using catalogue::trimmed;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The card's page for the scope, the bank page meanwhile.
class PageKept {
 public:
  // The page is shared state of the session, so the old one is saved by the initializer before the
  // body switches it.
  PageKept() : page_(shownPage()) { showPage(CardPage::Bank); }
  ~PageKept() { showPage(page_); }
  PageKept(const PageKept&) = delete;
  PageKept& operator=(const PageKept&) = delete;

 private:
  CardPage page_;
};

Value bufferFor(table::Table& customers, std::string_view symbol) {
  Value buffer = preparedBuffer(customers, CardMode::Adding);
  Value& held = slot(buffer, Slot::Symbol);
  // The symbol keeps the width the slot already has, with 15 as the least: "ABC" becomes 15
  // characters with 12 blanks behind it.
  held = Value(catalogue::padded(trimmed(symbol), std::max<std::size_t>(held.strOr("").size(), 15)));
  return buffer;
}

// Appends the written card, locked, and records it as the register does.
bool appendCard(table::Table& customers, const Value& buffer) {
  // addRegisterRecord is given no table, so the customers' area has to be the selected one before
  // the call.
  const table::AreaSelection selected(areas(), customers.area());
  if (!screen::addRegisterRecord(false)) return false;
  writeCustomerCard(customers, buffer, CardMode::Adding, CreditLimit::NotGiven);
  changes::Snapshot added;
  // The change is recorded after the card is written and before the locks are released.
  changes::changeRegister().start(added, 'D');
  changes::changeRegister().record({}, 'D');
  customers.unlockAll();
  customers.commit();
  return true;
}

Value addFromArgs(xbase::Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const std::optional<AddedCustomer> added = addCustomerFromOutside(*console, a[0].strOr(""), a[2]);
  if (!added) return false;
  // Results go back just into arguments that were passed, and a failed or cancelled addition
  // leaves the caller's variables untouched.
  if (a.size() > 0) a.ref(0) = added->symbol;
  if (a.size() > 1) a.ref(1) = added->name;
  return true;
}

}  // namespace

Value customerBufferForAddition(std::string_view symbol) {
  const catalogue::TableUse customers(kCustomersTable, "");
  return customers ? bufferFor(*customers, symbol) : Value();
}

std::optional<AddedCustomer> addCustomerFromOutside(console::Console& console, std::string_view symbol, Value buffer) {
  // The guards come before the first early return, so each way out gives the state back. Locals
  // are destroyed in reverse: the tables are released first, then page, work area and screen are
  // restored.
  const console::ScreenRegionGuard screen(console.screen(), console::Screen::kFull);
  const table::SavedAreaState area(areas());
  const PageKept page;
  CustomerTablesInUse tables;
  if (!tables.open()) return std::nullopt;
  table::Table& customers = *catalogue::openedTable(kCustomersTable);
  areas().select(customers.area());
  // An array given by the caller is used as it is, and `symbol` is then ignored.
  if (!buffer.isArray()) buffer = bufferFor(customers, symbol);
  paintCardFrame(console);
  paintCard(console, buffer, console.colors().standard);
  if (!readCustomerForm(console, customers, buffer, CardMode::Adding)) {
    catalogue::ask(catalogue::polish("Błąd podczas dopisania klienta."), {});
    return std::nullopt;
  }
  if (!appendCard(customers, buffer)) return std::nullopt;
  // The result is read from the slots after the form, not from the symbol passed in.
  return AddedCustomer{std::string(slotValue(buffer, Slot::Symbol).strOr("")),
                       std::string(slotValue(buffer, Slot::Name1).strOr(""))};
}

void registerCustomerAdditionFunctions(xbase::FunctionTable& table) {
  table.add("RKB_DOP_KL", addFromArgs, xbase::Reach::Program);
}

}  // namespace gm::customers
