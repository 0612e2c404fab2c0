// The customer register's printout and preview, run by the output chooser
// in place of its record loop (the register's CZYM_DRUK and CZYM_PRZEG):
// "Wybierz typ wydruku:" offers "Klienci", "Rozmowy-skrót", "Rozmowy-opis",
// "Kontakty-skrót" and "Kontakty-opis"; the range follows - the customer
// search dialog as a report range for the customer list (layout "KL",
// customer_list_report.h), "Od klienta :" / "Do klienta :" over the
// conversations or the contact history for the others (layouts "SKROT" and
// "OPIS", contact_report.h) - and then the records in range are printed or
// previewed. Esc at the choice or the range prints nothing. The tables'
// own orders, the work area and the record are given back afterwards and
// the range's temporary index is erased.
//
// Needs the console and the register's tables open; the session's thread.
#pragma once

namespace gm::customers {

// Declares the two routines as private variables of the caller's routine
// (the register's run), where the output chooser finds them.
void declareCustomerPrintRoutines();

}  // namespace gm::customers
