// The customer register (STDEWIKL): the register engine of the screen kit
// on the customer table with suffix "KL", one whole customer card per
// screen (customer_card.h). Its hooks are registered by name here: NAGKL
// (frame and labels), DS_KL (the card), STR_KL (deleting needs rights
// level 2, the group action is off), US_KL and GT_KL (the 58-slot buffer,
// kept as the register's context, and the card form), SP_KL, RP_KL (the
// write, customer_store.h), KAS_KL (a customer that any record names is
// not deleted, customer_references.h) and SZUKKL (customer_search.h).
//
// The register opens the customer tables it shows (conversations,
// history, kinds, customers, branches, countries, currencies, postal
// codes) and closes those it opened; it starts on the customer remembered
// in slot 3 of the session's remembered values and leaves the current one
// there (with table 33 in slot 1). Its hot keys (customer_hot_keys.h) and
// the caller's are added to the register group's; run outside a group, the
// register is a group of its own so that they work. The special functions
// are the register group's menu.
//
// Needs the console and a data set; one thread.
#pragma once

#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

struct CustomerRegisterCall {
  xbase::Value hotKeys;       // {{key, action block, label[, right]}, ...} added to the register's
  xbase::Value printBlock;    // not used: "Wydrukuj" prints the customer list (customer_list_report.h)
  xbase::Value previewBlock;  // likewise
  bool windowed = false;      // the register runs in the session's thread either way
};

// False when its tables did not open.
bool runCustomerRegister(console::Console& console, const CustomerRegisterCall& call = {});

// STDEWIKL and the register's hooks.
void registerCustomerRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
