// Adding a customer from outside the register (RKB_DOP_KL): document entry
// and document import call it when a document names a customer that does
// not exist yet. The card (customer_card.h) opens over the screen with the
// symbol given, on its bank page, and is read as in the register's add
// mode; confirmed, the customer is appended (a deleted record reused),
// written as the register writes it - without the credit limit of new
// receivers - and recorded in the change register. Left with Esc, "Błąd
// podczas dopisania klienta." is shown and nothing is added.
//
// The caller's screen, work area (with its order and record) and the
// card's page are given back. Callers that know more than the symbol build
// a buffer first (customerBufferForAddition) and fill its slots.
//
// Needs the console and a data set; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

struct AddedCustomer {
  std::string symbol;  // slot 1 of the buffer as written
  std::string name;    // slot 3, the first name line
};

// The buffer of a new customer (the presets over a blank record) with the
// symbol; NIL when the customer table cannot be opened.
xbase::Value customerBufferForAddition(std::string_view symbol);

// The customer added, or none (Esc, or the tables or the record could not
// be had). `buffer` NIL: one made for the symbol.
std::optional<AddedCustomer> addCustomerFromOutside(console::Console& console, std::string_view symbol,
                                                    xbase::Value buffer = {});

// RKB_DOP_KL(@symbol, @first name line[, buffer]).
void registerCustomerAdditionFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
