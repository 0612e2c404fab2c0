/*
 * Proposes free accounts, finds duplicates and guards numbering between workstations. The rule for
 * a free account lives in deriveAccount, which sees the table only through a small walk over the
 * account order. The last proposal is kept with the session so that it can later be told from a
 * typed account. The lock is separate: a caller takes it around both the derivation and the write,
 * since nextCustomerAccount does not take it itself.
 */
#include "library/customers/customer_numbers.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/screen/kit_support.h"
#include "platform/xbase/context.h"

namespace gm::customers {
namespace {

// Beyond the record locks (1,000,000,000 + record) and the file lock's
// range, so the hold meets no lock of the table itself.
constexpr std::uint64_t kNumberingLockOffset = 4'000'000'000ULL;

// Kept as an extension of the context, so it outlives the call that made it; empty until the first
// proposal.
struct Proposal {
  explicit Proposal(xbase::Context&) {}
  std::string account;
};

// Needs the account order set beforehand. A seek for an absent key stops at the next higher
// account, and next() gives the current record's account before moving on, so the first call after
// a seek returns the one sought.
class TableAccounts final : public AccountWalk {
 public:
  TableAccounts(table::Table& table, int accountField) : table_(table), field_(accountField) {}
  void seek(const std::string& key) override { table_.seek(xbase::Value(key), true, false); }
  std::optional<std::string> next() override {
    if (!table_.valid()) return std::nullopt;
    std::string account = catalogue::trimmed(table_.field(field_).strOr(""));
    table_.next();
    return account;
  }

 private:
  table::Table& table_;
  int field_;
};

// "20112" at width 8 becomes "20112000"; an account already that wide is not cut.
std::string zeroPadded(std::string_view account, std::size_t width) {
  std::string text = catalogue::rightTrimmed(account);
  if (text.size() < width) text.resize(width, '0');
  return text;
}

}  // namespace

int accountWidth() {
  const xbase::Value* width = xbase::context().memvars.find("MKLNRKLI");
  // Anything but a number of at least 3 falls back to 5; a fraction is dropped.
  return width != nullptr && width->isNumber() && width->num() >= 3 ? static_cast<int>(width->num()) : 5;
}

std::string nextCustomerAccount(table::Table& customers, std::string_view symbol) {
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  customers.setOrder(order::Account);
  const int field = customers.layout().find("NUMER_K");
  TableAccounts accounts(customers, field);
  const DerivedAccount derived = deriveAccount(symbol, accountWidth(), accounts);
  // The earlier proposal stays as it was when no account is free.
  if (!derived.found()) {
    const std::string letter = symbol.empty() ? std::string() : std::string(symbol.substr(0, 1));
    catalogue::ask(catalogue::polish("Uwaga!!!;Zostały wykorzystane wszystkie możliwe numery;dla klientów o "
                                     "symbolu;zaczynajacym się na literę ") +
                       letter + catalogue::polish(".;Zmień symbol klienta!"),
                   {});
    return {};
  }
  std::string& proposed = xbase::context().extension<Proposal>().account;
  // Padded to the field's width, as the card and the record hold it, so the two can be compared
  // directly.
  proposed = catalogue::padded(derived.account, static_cast<std::size_t>(customers.layout().field(field).width));
  return proposed;
}

const std::string& lastProposedAccount() { return xbase::context().extension<Proposal>().account; }

// Accounts that differ only in trailing zeros count as equal. For "20100" at width 8 the walk
// starts at "201" and compares with "20100000": a record "201" matches, "2015" is passed over and
// "202" ends the walk. A blank or all-zero account leaves nothing to seek, so the walk covers the
// whole order.
std::optional<std::string> customerWithAccount(table::Table& customers, std::string_view account, std::uint32_t self) {
  const screen::OrderGuard order(customers);
  const screen::RecordGuard record(customers);
  const int field = customers.layout().find("NUMER_K");
  const int symbolField = customers.layout().find("KLIENT");
  const std::size_t width = static_cast<std::size_t>(customers.layout().field(field).width);
  std::string sought = catalogue::rightTrimmed(account);
  sought.erase(sought.find_last_not_of('0') + 1);
  const std::string wanted = zeroPadded(account, width);
  customers.setOrder(order::Account);
  for (customers.seek(xbase::Value(sought), true, false); customers.valid(); customers.next()) {
    const std::string other(customers.field(field).strOr(""));
    if (!other.starts_with(sought)) break;
    // The customer being edited would otherwise be reported as its own duplicate.
    if (customers.recno() != self && zeroPadded(other, width) == wanted)
      return catalogue::trimmed(customers.field(symbolField).strOr(""));
  }
  return std::nullopt;
}

// A failed open or lock raises nothing; the caller learns of it only from held().
AccountNumberingLock::AccountNumberingLock(table::Table& customers) {
  if (!native::File::open(customers.path(), native::File::Access::ReadWrite, native::File::Share::Unlocked, file_).ok())
    return;
  held_ = file_.lock(kNumberingLockOffset, 1, native::File::LockKind::Write).ok();
}

AccountNumberingLock::~AccountNumberingLock() {
  if (held_) file_.unlock(kNumberingLockOffset, 1);
}

}  // namespace gm::customers
