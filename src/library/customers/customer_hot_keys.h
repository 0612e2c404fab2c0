// The hot keys of the customer register, on the current customer:
//   F2 "Opis klienta"  the customer's description memo (customer_memo.h)
//   Ctrl+F2            the other lower page of the card
//   Alt+F11 "Internet" the web address on the desktop (customer_addresses.h)
//   Ctrl+F10           the whole e-mail address
//   Ctrl+F11           dashes removed from every customer's NIP (KRESKINIP;
//                      rights level 1, as a change of the whole table needs)
//   Shift+F11          the personal-data consent (personal_data_consent.h)
//   Shift+F12          the search by a fragment of the name
//                      (customer_name_search.h)
//   F11                the address label (address_label.h)
// and the keys whose functions belong to other parts of the suite - the
// public-register checks (Ctrl+F12, Alt+F12, Alt+R, Alt+P, Alt+W), mail
// (Alt+F10): each runs its function by name.
//
// Also the right-click menus of the card's web and e-mail fields. Needs the
// console; one thread.
#pragma once

#include "platform/table/table.h"

namespace gm::customers {

// Adds the register's hot keys to the register group's.
void addCustomerHotKeys();
// The right-click menus of the web and e-mail fields.
void addCustomerContextMenus();

// KRESKINIP: after the question, every customer's NIP without dashes
// (records that cannot be locked are skipped); false when not asked for.
bool removeTaxNumberDashes(table::Table& customers);

}  // namespace gm::customers
