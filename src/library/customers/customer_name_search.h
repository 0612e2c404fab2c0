// SZUKFRNAZWY, Shift+F12 of the customer register: the customers whose
// first, second or third name line holds a fragment the user typed
// ("Podaj fragment nazwy", 30 characters, upper case), listed on rows 15 to
// 21 under "Nazwa klienta zawiera: <fragment>", each row the symbol and the
// three name lines joined. The list runs over a temporary index of the
// first name line (library/screen/fragment_search.h: the fragment bound as
// a value, a name of the session's own, the file erased however the list
// ends). A chosen customer becomes current and the register shows it;
// otherwise the customer shown before stays.
//
// Needs the console and the open customer table; one thread.
#pragma once

#include "platform/console/console.h"
#include "platform/table/table.h"

namespace gm::customers {

// True when a customer was chosen (it is current).
bool searchCustomersByNameFragment(console::Console& console, table::Table& customers);

}  // namespace gm::customers
