// The searches of the document registers. SZUKDN, in the header register:
// under the name-search system (PODPJAK false) a search form over the
// headers - customer, warehouse, kind (a user symbol, F_TYPD), sign (MM),
// number, a text the remarks contain ("Uwaga zawiera :"), work order - in
// the order "Magazyn" or "Klient"; under the list system a key search:
// warehouse, kind and sign, number, each part of the key prefix only when
// the parts before it were given, "Brak takiego dokumentu." and the
// previous record when none. SZUKDP, in the positions register: a search
// form over the positions - warehouse, kind, sign (MM), number, remark,
// index, serial - in the order "Magazyn" or "Indeks"; the found position's
// document becomes the one shown. Each form offers its last values again
// and, after Esc, a change of the lookup system.
//
// Only records in the register's scope and of the user's warehouses (the
// access list) are found. Typed values are compared as data, never put
// into expression text. Needs the register's tables and privates (REJESTR)
// and the console; one thread.
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// SZUKDN: true when a header was found (it is the headers' current record).
bool searchHeaders();
// SZUKDP: true when a position was found (the positions' current record).
bool searchPositions();

// F_TYPD: a kind typed as a user symbol must be one the register offers
// (LISTDOK); empty passes.
bool checkTypedKind(std::string_view symbol);

// SZUKDN, SZUKDP, F_TYPD(variable).
void registerRegisterSearch(xbase::FunctionTable& table);

}  // namespace gm::documents
