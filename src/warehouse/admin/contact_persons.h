// The contact persons of a customer (KLOS, catalogue 17) on the register
// engine (STDEWIKLOS, suffix KLOS): the persons of the current customer,
// five screen rows each, added and changed in a dialog, sought by name
// ("Podaj warunki wyszukiwania:", the lookup listing the persons), PgDn and
// PgUp stepping to the next or previous customer; and the addition of
// one person of the current customer from elsewhere (NOWYKLOS); the
// customer's persons for a name field (PODKLOS). "Wydrukuj" prints the
// customer's persons, two lines each ("OSOBY DO KONTAKTU Z KLIENTEM: ").
// The
// customer is the current record of the customer table when it is open,
// else the one remembered last, else the first.
//
// The fourth row of a person holds the e-mail and, from column 46, the
// subject; the remarks have the fifth. Needs the console; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// NOWYKLOS: the dialog of a new person of the current customer preset with
// the name; the name written, or the given one after Esc.
std::string addContactPerson(const std::string& name);

// Whether the customer has a person of the name (in upper case).
bool isContactPerson(const std::string& customer, const std::string& name);

// PODKLOS: the customer's persons in a list ("Nazwisko", "Stanowisko",
// "Telefony", "E-mail", "Uwagi") starting at the name; the chosen one's
// name, none after Esc.
std::optional<std::string> pickContactPerson(const std::string& customer, const std::string& name);

// STDEWIKLOS, NOWYKLOS, PODKLOS and the hooks of suffix KLOS.
void registerContactPersonFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
