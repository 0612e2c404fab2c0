// HELPA, the field lookup of the card family (Tab, Ctrl+F1 and Alt+F1 in
// a form): from the name of the variable being edited it opens the
// fitting list and puts the chosen value into the variable. The branches
// are one table tested in order; those of the dictionaries (tax and margin
// codes, CN, GTU, PKWiU, kinds of goods) and of the products and stock
// cards are here, the others come with their parts of the module.
//
// The screen and the current work area with its order and record are given
// back at the end. Needs the console; one thread.
#pragma once

#include <functional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}
namespace gm::screen {
struct FormField;
}

namespace gm::cards {

// HELPA, and P_CTRL_F1 (Ctrl+F1: in a stock card's name field the names
// of the product the last lookup chose, elsewhere the lookup).
void registerFieldLookupFunctions(xbase::FunctionTable& table);

// The lookup of a dialog's field (Tab, and Ctrl+F1) through the program
// function of the name (PODPKC, PODPMG ...), which takes the field's value
// by reference; nothing happens when the program has no such function.
std::function<void(screen::FormField&, bool asDefault)> lookupThrough(const char* function);

// The lookup of a dialog's field (Tab, Alt+F1 and Ctrl+F1) as HELPA gives
// it to the variable of the name: the value in the field goes in, the
// chosen one comes back; today for a date.
std::function<void(screen::FormField&, bool asDefault)> lookupAs(std::string variable);

}  // namespace gm::cards
