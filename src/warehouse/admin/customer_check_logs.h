// The check logs of a customer as read-only per-customer registers
// (customer_sub_register.h): the NIP checks (SNIP, STDEWISN) - date, time,
// the result's text, the name of the user who checked and the register
// asked ("GUS" for the national VAT status, "VIES") - and the bank-account
// checks (SBL, STDEWISBL) - date, time, the result letter, the
// verification id, the NIP, the account and the user. Neither can be
// added to, changed or deleted from here; the account log's printout asks
// for a range of dates first.
//
// Needs the console; one thread.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The text of a NIP check's result code, as the log shows it.
std::string nipCheckResultText(int code);

void registerCustomerCheckLogFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
