// DEFAULTKL(field, default), the customer-code value of a field: as a
// lookup, the customers whose symbol begins with the field's text listed
// by symbol with their town ("Klient", "Miasto"), the chosen one's symbol
// put into the field (field_lookup.h: the title "Podpowiedź dla ...", a
// beep when none matches); as a default, the symbol of the customer the
// customers table stands on.
//
// The customers table is the session's (opened here when it is not open);
// its order and record are given back. Needs the console; one thread.
#pragma once

#include "library/screen/form_field.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

void customerCodeValue(screen::FormField& field, bool asDefault);

// DEFAULTKL.
void registerCustomerCodeLookup(xbase::FunctionTable& table);

}  // namespace gm::customers
