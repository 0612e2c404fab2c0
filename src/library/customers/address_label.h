// F11 of the customer register: the current customer's address label,
// printed on the user-defined form "adres1" of the forms folder (class
// "ZR_FFA") through the output library. The form's item list fields take
// the label's one row in turn: the name lines 1 to 3, the street, and the
// first 6 characters of the postal code with a blank and the town; fields
// past them print empty. The form sees the customer table as current.
// Nothing is printed past the last customer.
//
// Needs the console and the open customer table; one thread.
#pragma once

#include "platform/table/table.h"

namespace gm::customers {

void printAddressLabel(table::Table& customers);

}  // namespace gm::customers
