// WERYDANKLI: the current customer's card compared with the company data of
// the REGON register (GETFROMBIR) after the user agreed to the check: the
// name lines, postal code, town, street line, house and flat numbers,
// commune, district and voivodeship. Equal data are told; differences show
// the register's data and, on "Wstawić", replace the card's values, house
// and flat numbers included, under the record's lock, with the change
// register's rows.
//
// Acts on the open customer table's current record; dialogs through the
// context's port. One thread.
#pragma once

#include <string_view>

#include "platform/table/table.h"

namespace gm::customers {

void compareWithRegon(table::Table& customers, std::string_view nip);

}  // namespace gm::customers
