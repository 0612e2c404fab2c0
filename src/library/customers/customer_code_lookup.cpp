/*
 * Gives a field the code of a customer, either straight from the record the customers table stands
 * on or from a list the user picks from. The registered function finds the form field in its first
 * argument and takes the mode from the second, false when that is no logical value. The list is
 * described in a FieldLookup whose blocks read the table as it moves.
 */
#include "library/customers/customer_code_lookup.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/screen/field_lookup.h"
#include "library/screen/form_objects.h"
#include "library/screen/kit_support.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"

namespace gm::customers {
namespace {

using xbase::Value;

constexpr int kSymbolOrder = 1;

std::string text(table::Table& t, std::string_view field) {
  const int index = t.layout().find(field);
  return index < 0 ? std::string() : std::string(t.field(index).strOr(""));
}

}  // namespace

void customerCodeValue(screen::FormField& field, bool asDefault) {
  if (asDefault) {
    table::Table* customers = catalogue::openedTable(kCustomersTable);
    // A closed table or one past its end leaves the field as it was; this path opens nothing.
    if (customers != nullptr && !customers->eof()) field.get->setValue(Value(text(*customers, "KLIENT")));
    return;
  }
  console::Console* console = console::currentConsole();
  catalogue::TableUse customers(kCustomersTable, "");
  if (console == nullptr || !customers) return;
  table::Table& t = *customers;
  // Declared after the table use, so the record is put back while the table is still held.
  const screen::RecordGuard record(t);
  const int symbolIndex = t.layout().find("KLIENT");
  const std::size_t symbolWidth = symbolIndex < 0 ? 0 : static_cast<std::size_t>(t.layout().field(symbolIndex).width);
  screen::FieldLookup lookup;
  lookup.list.order = kSymbolOrder;
  // Padding the first heading to the symbol's width keeps the second over the towns: a width of 10
  // puts four blanks after "Klient".
  lookup.list.heading = catalogue::padded("Klient", symbolWidth) + " Miasto";
  lookup.list.rowBlock = Value(xbase::nativeBlock([&t](std::span<Value>) {
    return Value(text(t, "KLIENT") + " " + text(t, "MIASTO"));
  }));
  lookup.value = [&t] { return Value(text(t, "KLIENT")); };
  screen::lookUpFieldValue(*console, t, field, lookup);
}

void registerCustomerCodeLookup(xbase::FunctionTable& table) {
  table.add("DEFAULTKL", [](xbase::Args& a) {
    if (screen::FormField* field = screen::fieldOf(a[0])) customerCodeValue(*field, a[1].logicalOr(false));
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::customers
