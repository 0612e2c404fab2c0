// Lookups of a field's value from a table, on the lookup list of
// lookup_list.h: the records whose key begins with the key prefix followed
// by the field's text (trailing blanks dropped), or by what the caller's
// `sought` makes of that text where the table keeps its keys in another
// form than users type them (a code right-aligned, say).
//
// lookUpFieldValue (MYDBDEFAULT), the Tab lookup of a field: the typed text
// is assigned first; the list is titled "Podpowiedź dla " + prompt + " " +
// text unless a title is given; a chosen record, or the only one that
// matches, gives the field the value of `value` on that record; no record
// beeps. True when a record was taken (it stays current).
//
// searchFromField (MYDBSEARCH), a field's check that finds records: it acts
// on a field left with Enter, which then stays in the form; the list is
// titled "Rezultat wyszukiwania dla " + prompt + " " + text; a chosen or only
// record ends the field with escape, that record current; no record shows
// "Brak danych dla podanego zakresu " + prompt + " " + text. Always true.
//
// The table is the caller's and keeps its order. Needs the console; one
// thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/screen/form_field.h"
#include "library/screen/lookup_list.h"

namespace gm::screen {

struct FieldLookup {
  LookupOptions list;                   // key: the prefix of the sought key; title: empty for the default
  std::function<xbase::Value()> value;  // what the chosen record puts into the field
  // The field's text (trailing blanks dropped) as the keys hold it, put
  // after the prefix; none: the text itself. The title shows the text.
  std::function<std::string(std::string_view)> sought;
};

bool lookUpFieldValue(console::Console& console, table::Table& table, FormField& field, const FieldLookup& lookup);

bool searchFromField(console::Console& console, table::Table& table, FormField& field, const LookupOptions& list);

// MYDBDEFAULT(field, value block, row block, heading, order, key prefix,
// title, ...) and MYDBSEARCH(field, row block, heading, order, key prefix,
// title, ...), on the current work area; after the field (and the value
// block) the arguments of MYDBLIST.
void registerFieldLookupFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
