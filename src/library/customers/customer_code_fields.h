// The customer card's fields that name a code of another table, checked and
// looked up as the card form (customer_form.h) leaves them or asks for
// their lookup:
//   the country code against the countries KRAJP (SPRKRAJP, PODPKRAJP): a
//     known code gives the card its country name; an unknown one is added
//     through the country form (DOPKRAJP of the code tables, by name) by a
//     user of rights level 1, and refused for others;
//   the postal code of a Polish customer against the postal codes KODP,
//     when the customer parameter MKLKPK is on (SPRKODP, PODPKODP): a known
//     code fills town, voivodeship, district and commune in upper case; an
//     unknown one may be added with them by a user of rights level 1; the
//     code itself is always accepted;
//   the branch against BRANZE (WYSWBRA, DEFAULTBRA): its description shown
//     beside the field; with MKLKBR "T" an unknown code is added or refused.
//
// The functions change the card's buffer; the form shows the changed
// slots. The tables are the customer register's (opened here when they are
// not open); their orders and records are given back. Codes typed are
// sought as values. Needs the console for the lists and dialogs; one
// thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

// SPRKRAJP: whether the country code may stay in the card.
bool countryAccepted(std::string_view code, xbase::Value& buffer);
// PODPKRAJP: the chosen country's code ("" after Esc).
std::string chooseCountry(console::Console& console);

// SPRKODP: true when the card's town, voivodeship, district and commune
// were filled.
bool postalCodeChecked(std::string_view code, xbase::Value& buffer);
// PODPKODP: the chosen code ("" after Esc); its town goes into the card,
// and its voivodeship, district and commune where the card has none.
std::string choosePostalCode(console::Console& console, xbase::Value& buffer);

// The picture of postal codes (customer parameter MKLKODP, "##-###"
// when it is not set) and of branch codes (MKLPICBR, "@K").
std::string postalCodePicture();
std::string branchPicture();

// The list of the sixteen voivodeships: the one chosen ("" after Esc).
std::string chooseVoivodeship(console::Console& console);

// WYSWBRA: the branch's description (16 characters) at row 5, column 35.
void showBranch(console::Console& console, std::string_view code);
// The branch code as the card leaves it: with the customer parameter
// MKLKBR "T" a code missing from the branch table is added (its
// description asked) by a user of rights level 1 and refused for others;
// an accepted code's description is shown (WYSWBRA).
bool branchAccepted(console::Console& console, std::string_view code);
// DEFAULTBRA: the chosen branch's code ("" after Esc).
std::string chooseBranch(console::Console& console);

// SPRKRAJP, PODPKRAJP, SPRKODP, PODPKODP, WYSWBRA, DEFAULTBRA.
void registerCustomerCodeFieldFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
