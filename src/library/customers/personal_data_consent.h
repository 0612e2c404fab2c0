// STDANEOSOB, Shift+F11 of the customer register: the current customer's
// consent to the processing of personal data. The dialog says "Wyrażam
// zgodę" or "Nie wyrażam zgody" ";na przetwarzanie danych osobowych" with
// "Powrót", "Wydruk" and, for users of rights level 4 or better, "Sprzeciw"
// (consent given) or "Zgoda" (not given).
//
// "Wydruk" prints the user-defined form "ZGODA" of the forms folder (class
// "ZR_FFA") through the output library, the form seeing the customer table
// as current, ZGODATXT ("    Wyrażam zgodę" or "Nie wyrażam zgody") and
// dates with the century. "Sprzeciw"/"Zgoda" reverse the consent under the
// customer's record lock (with the change register's rows): DATZGO becomes
// today when it is given and is cleared when it is withdrawn; a record
// that cannot be locked stays as it was.
//
// Needs the console and the open customer table; one thread.
#pragma once

#include "platform/table/table.h"

namespace gm::customers {

// True when the consent was changed.
bool personalDataConsent(table::Table& customers);

}  // namespace gm::customers
