// Reading and writing the customer card's buffer (customer_buffer.h) on
// the customer table: the prepare hook's buffer of the current record or of
// a new customer (US_KL), and the write of a buffer into the current,
// locked record (RP_KL, RKB_DOP_KL).
//
// A new customer's accounting account was only proposed while the card was
// filled: it is derived again under the numbering lock when another
// workstation took it meanwhile, and the record is written before that
// lock is let go (customer_numbers.h). The symbol of an existing customer
// is never changed by a write, so the records that name it keep naming it.
// A new receiver gets the credit limit of the customer parameters (MKLLIMF,
// MKLLIMK, MKLLIMT) when the caller asks for it.
//
// The record map of the table is made once per open table. One thread.
#pragma once

#include <functional>

#include "library/catalogue/record_map.h"
#include "library/customers/customer_buffer.h"
#include "library/customers/customer_checks.h"
#include "platform/table/table.h"

namespace gm::customers {

// The field map of an open customer table.
const catalogue::RecordMap<Customer>& customerMap(table::Table& customers);

// Today, the session user and the customer currency (MKLWAL, "ZLN" when not set).
NewCustomerPresets sessionPresets();

// The buffer of the current record, or of a new customer over a blank
// record with the presets; the record stays current.
xbase::Value preparedBuffer(table::Table& customers, CardMode mode);

enum class CreditLimit { Given, NotGiven };

// Writes the buffer into the current record, which the caller holds locked
// (a new one appended blank when adding), and flushes it.
void writeCustomerCard(table::Table& customers, const xbase::Value& buffer, CardMode mode, CreditLimit limit);

// Changes the current record of the selected customer table by `write`
// under its record lock, with the change register's rows of the update;
// false (nothing written) when the record could not be locked.
bool rewriteCurrentCustomer(table::Table& customers, const std::function<void()>& write);

}  // namespace gm::customers
