// The conversations with a customer (ROZMOW1, alias RO, STDEWIRO) and the
// contact history (HISTOR1, alias HI, STDEWIHI) as per-customer registers
// (customer_sub_register.h): a record per line - date, summary, person,
// mark, who entered and who changed it - edited in one row. A person the
// customer's contact persons do not hold is asked about ("Nieznane
// nazwisko;Czy dopisać nową osobę do kontaktu?") and, on "TAK", added in
// the contact-person form preset with the name; the lookup key lists the
// contact persons (PODKLOS). A new record gets today (and, for a
// conversation, the current hours and minutes) and the user as entered-by;
// an update makes the user its changed-by. F2 edits the record's text.
//
// Also registers TRESCROZMOWY. Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

void registerCustomerNoteFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
