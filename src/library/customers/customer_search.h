// The customer search (SZUKKL): the general search of the screen kit
// (library/screen/search_dialog.h) on the customer table with its fields -
// symbol, town, NIP digits (the non-digits dropped as the field is left)
// and accounting account, sought in their orders; who (all, suppliers,
// receivers, both); kind; a fragment of the name looked for in the three
// name lines in upper case; PESEL, branch, head office, team and
// voivodeship. Every typed value is bound as a value, never made part of
// an expression.
//
// The who-group starts at "Tylko dostawcy" when the table is in its
// suppliers' order, at "Tylko odbiorcy" in its receivers' order, else at
// "Wszyscy klienci". Symbol, head office and team may be given in advance.
//
// The customer found is the table's current record; without one the
// record stays. Needs the console and the customer table in a work area;
// one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "platform/table/table.h"

namespace gm::customers {

struct CustomerSearchPreset {
  std::string symbol, headOffice, team;
};

// True when a customer was found (and is current). `forReport`: the same
// dialog as the range of a printout ("Określ zakres wydruku."): true when
// confirmed, the matching customers then being the table's active
// temporary order "szukrob.ntx" - the caller puts the table's own orders
// back and erases it after the report.
bool searchCustomers(console::Console& console, table::Table& customers, const CustomerSearchPreset& preset = {},
                     bool forReport = false);

// The range of a conversation or contact report: "Od klienta :" and "Do
// klienta :" over a table of notes in customer order (RO, HI), as the
// report-mode dialog above.
bool chooseCustomerRange(console::Console& console, table::Table& notes);

}  // namespace gm::customers
