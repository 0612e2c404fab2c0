// The two systems of the lookups of entry and search (PODPJAK): the list
// system - pick lists over the tables - or the name-search system - the
// search dialogs, whose typed values are compared as data. After a lookup
// left with Esc, under MKCJAKTAB 3, the user may switch them ("Zmiana
// systemu podpowiedzi", PODPZMIEN).
//
// Needs the console for the question; one thread.
#pragma once

namespace gm::documents {

// True for the list system (also when the choice is not in this build).
bool listLookupSystem();

// Under MKCJAKTAB 3: "Zmiana systemu podpowiedzi", "Zmień" switching.
void offerLookupSystemSwitch();

}  // namespace gm::documents
