// The customer module's code tables on the register engine: the kinds of
// customers (STDEWIKOD, suffix KLR), the countries (KODYKRAJU, KRAJP) and
// the postal codes (KODYPOCZT, KODP). Each is one row a record, its
// columns painted and edited from one description; the code of a kind and
// of a country must be given and must not repeat when added, the town of a
// postal code must be given. Deleting a kind clears it in every customer
// that has it. The postal codes' special function takes the codes of the
// customers into the table.
//
// Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// For every customer, a postal code missing from the table is added with
// the customer's town, voivodeship, district and commune; the first record
// of a code present gets the customer's voivodeship, district and commune.
// The codes added.
int takePostalCodesOfCustomers();

// STDEWIKOD, KODYKRAJU, KODYPOCZT and the hooks of their suffixes; and
// DOPKRAJP(code): the customer card's unknown country added through the
// country form preset with the code, in a box over the card (true when
// it was written).
void registerCustomerCodeTableFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
