// PODP, the lookup dispatcher of document entry, with its key handlers
// STABKLAW (Shift+Tab) and CTABKLAW (Ctrl+Tab), and the lookups it opens
// here: warehouses (only those of the user's access list), products and
// stock cards (product_lists.h), sale-price proposals, the card prices,
// the return price level, operation kinds (operation_kind_checks.h), kinds,
// today's date and the card's location, and the scale reading of a PZ. Lookups that other parts of the module own (the lot
// choice TAB_CENA, the rate codes TAB_KOP) are called by name when they
// exist. The chosen value goes into the edited variable and the field
// being read.
//
// Ctrl+Tab reaches CTABKLAW however the terminal delivers it (CSI u,
// modifyOtherKeys, or the console's modifier prefix before Tab).
//
// Needs the console; one thread.
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// PODP (variable, kind): kind 'T', 'S' or 'C'. Registered with the
// lookups other parts call by name: TAB_MAG (a variable's name, or a value
// by reference), TAB_OPS (variable), TAB_TYPD ("TAB" or "F4"), TAB_R_OP_W,
// TAB_DOK and TAB_DOK1 (unit, warehouse, kind, sign, @number).
void openLookup(std::string_view variable, char kind);

void registerLookupFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
