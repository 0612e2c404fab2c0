// The accounting accounts of the customer table: the derivation of a new
// customer's account (NRKLI, rule in account_numbering.h) over the table's
// account order, and the duplicate test of a typed account.
//
// Two workstations adding customers at once must not both take the first
// free account of a group: the account a new customer gets is derived
// again, and written, while the numbering lock is held (a byte-range lock
// of the customer table's file, apart from every record and file lock, so
// it never waits for a customer being edited). What the card showed was a
// proposal; a typed account is the user's and is only checked for
// duplicates.
//
// The table's order and record are given back. Messages go through the
// dialog port. One thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/customers/account_numbering.h"
#include "platform/native/file.h"
#include "platform/table/table.h"

namespace gm::customers {

// MKLNRKLI: the width of a derived account (5 when not set).
int accountWidth();

// The first free account for the symbol, padded to the width of NUMER_K;
// empty, after the message that every number of the symbol's letter is
// taken, when none is free.
std::string nextCustomerAccount(table::Table& customers, std::string_view symbol);

// The account nextCustomerAccount gave last in this session (a proposal
// the write of a new customer may replace; a typed account is never one).
const std::string& lastProposedAccount();

// The first other customer (not record `self`) whose account, padded on the
// right with zeros, equals the account padded the same way; its symbol.
std::optional<std::string> customerWithAccount(table::Table& customers, std::string_view account, std::uint32_t self);

// Held while a new customer's account is derived and written; waits for
// another workstation's short hold.
class AccountNumberingLock {
 public:
  explicit AccountNumberingLock(table::Table& customers);
  ~AccountNumberingLock();
  AccountNumberingLock(const AccountNumberingLock&) = delete;
  AccountNumberingLock& operator=(const AccountNumberingLock&) = delete;
  bool held() const { return held_; }

 private:
  native::File file_;
  bool held_ = false;
};

}  // namespace gm::customers
