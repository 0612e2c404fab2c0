// The product lookups of the forms: the product search dialog (KASZUKKC0,
// KASZUKKC) with its last values offered again, the lookup style (PODPJAK:
// the list system or the search system, by MKCJAKTAB, flipped by
// PODPZMIEN), and the pick lists of products by index (PODPKC) and of
// barcodes (PODPKR), each putting the chosen value into the field.
//
// "Nazwa zawiera" is tested by code on the upper-cased names: the typed
// text is a value, never part of a condition text. Needs the console and
// the products table (catalogue 71); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// PODPJAK: true for the list system.
bool listLookupStyle();

// KASZUKKC0(remember): true when a product was confirmed (the products
// table stays on it).
bool searchProduct(bool remember);

// KASZUKKC0, KASZUKKC, PODPJAK, PODPZMIEN, PODPKC, PODPKR.
void registerProductSearchFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
