// The card form of a customer (GT_KL): the fields of the card edited in
// place - in add mode first the symbol, then the top of the card and the
// bank page; in update mode the top and the page shown - with their checks
// (customer_checks.h) and lookups: Tab, Alt+F1 or Ctrl+F1 in the head
// office field offers the customer search, in the voivodeship field the
// list of voivodeships, in a date field today's date, in the country,
// postal-code and branch fields the lists of their tables, whose checks
// run as those fields are left (customer_code_fields.h). Kinds and currencies
// are chosen from their tables when those are open.
//
// When the form is ended the accounting account is checked (derived when
// empty, a duplicate asked about); a refusal returns to the form. Esc
// leaves the form (the last key tells the register engine so). The
// customer table's order and record are given back, so the record being
// edited stays current. Needs the console; one thread.
#pragma once

#include <cstdint>

#include "library/customers/customer_checks.h"
#include "platform/console/console.h"

namespace gm::customers {

// False when the form was left with Esc.
bool readCustomerForm(console::Console& console, table::Table& customers, xbase::Value& buffer, CardMode mode);

}  // namespace gm::customers
