/*
 * Moves customers between the table and the card's buffer and carries out the writes.
 * preparedBuffer makes the buffer to be edited, and writeCustomerCard later merges it with the
 * record as it stands and settles the account number. rewriteCurrentCustomer wraps a write
 * supplied by its caller in a record lock and an entry in the change register. Reading and writing
 * customers here share one cached field map, kept with the xbase context.
 */
#include "library/customers/customer_store.h"

#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/changes/change_register.h"
#include "library/customers/customer_numbers.h"
#include "library/screen/kit_support.h"
#include "library/session/session_user.h"
#include "platform/xbase/clock.h"

namespace gm::customers {
namespace {

using catalogue::trimmed;
using xbase::Value;

// The two pointers only tell which table and layout the map was built for; they are compared and
// not followed.
struct StoreState {
  explicit StoreState(xbase::Context&) {}
  const table::Table* table = nullptr;
  const table::RecordLayout* layout = nullptr;
  std::optional<catalogue::RecordMap<Customer>> map;
};

StoreState& state() { return xbase::context().extension<StoreState>(); }

// A variable that is missing, not text or blank gives the fallback. Otherwise the text is returned
// untrimmed.
std::string textVariable(std::string_view name, std::string_view fallback) {
  const Value* value = xbase::context().memvars.find(name);
  return value != nullptr && value->isText() && !trimmed(value->str()).empty() ? value->str() : std::string(fallback);
}

double numberVariable(std::string_view name) {
  const Value* value = xbase::context().memvars.find(name);
  return value != nullptr ? value->numOr(0) : 0;
}

struct CreditLimitRecord {
  std::string direction = "N", symbol, form;
  double limit = 0, days = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KIERUNEK", r.direction), f("KLIENT", r.symbol), f("FORMAZAP", r.form), f("LIMIT", r.limit);
    f("DNZWLOKI", r.days);
  }
};

// The credit limit every new receiver gets, when the parameters give one.
void giveCreditLimit(const Customer& customer) {
  // A blank MKLLIMF means no credit limit is given, whatever the amount and days variables hold.
  const std::string form = textVariable("MKLLIMF", "");
  if (!customer.receiver || form.empty()) return;
  const catalogue::TableUse limits(kCreditLimitsTable, "AP");
  if (!limits) return;
  catalogue::TableRecords<CreditLimitRecord> rows(*limits);
  const CreditLimitRecord record{"N", customer.symbol, form, numberVariable("MKLLIMK"), numberVariable("MKLLIMT")};
  // When the append fails nothing is reported, and the customer, already written by then, stays
  // without a limit.
  if (const std::optional<std::uint32_t> recno = rows.append(record, true)) {
    limits->commit();
    limits->unlockRecord(*recno);
  }
}

}  // namespace

const catalogue::RecordMap<Customer>& customerMap(table::Table& customers) {
  StoreState& s = state();
  // The map depends on the layout, so it is rebuilt when another table is passed or the same table
  // has a new layout; otherwise repeated paints reuse it.
  if (!s.map || s.table != &customers || s.layout != &customers.layout()) {
    s.map.emplace(customers.layout());
    s.table = &customers;
    s.layout = &customers.layout();
  }
  return *s.map;
}

NewCustomerPresets sessionPresets() {
  return {xbase::today(), session::UserSession::current().user.number, textVariable("MKLWAL", "ZLN")};
}

Value preparedBuffer(table::Table& customers, CardMode mode) {
  if (mode == CardMode::Updating) return bufferOf(customerMap(customers).read(customers));
  const screen::RecordGuard record(customers);
  // Record 0 is the empty position past the data, so reading it gives blank values of the right
  // types for the presets to fill. The guard then returns the table to the record it stood on.
  customers.goTo(0);
  Value buffer = bufferOf(customerMap(customers).read(customers));
  presetNewCustomer(buffer, sessionPresets());
  return buffer;
}

void writeCustomerCard(table::Table& customers, const Value& buffer, CardMode mode, CreditLimit limit) {
  const catalogue::RecordMap<Customer>& map = customerMap(customers);
  const Customer before = map.read(customers);
  Customer stored = storedCustomer(buffer, before, sessionPresets());
  // An update keeps the symbol on record whatever the buffer says, since other tables refer to the
  // customer by it.
  if (mode == CardMode::Updating) stored.symbol = before.symbol;
  // Taken before the account is checked and held until the function returns, so that check,
  // renumbering and write happen under one lock.
  const AccountNumberingLock numbering(customers);
  // Only an account that is still the proposed one is replaced when another customer has taken it
  // meanwhile. A number typed by the user is stored as typed, and if no new number can be made the
  // proposed one stays.
  if (mode == CardMode::Adding && !trimmed(stored.account).empty() &&
      trimmed(stored.account) == trimmed(lastProposedAccount()) &&
      customerWithAccount(customers, stored.account, customers.recno())) {
    const std::string again = nextCustomerAccount(customers, trimmed(stored.symbol));
    if (!again.empty()) stored.account = again;
  }
  map.write(customers, stored);
  customers.flush();
  if (mode == CardMode::Adding && limit == CreditLimit::Given) giveCreditLimit(stored);
}

// Returns false without calling write when the record cannot be locked. The snapshot has to be
// taken before write and closed after it, as the change list comes from the difference, and the
// change is recorded while the record is still locked.
bool rewriteCurrentCustomer(table::Table& customers, const std::function<void()>& write) {
  if (!catalogue::lockCurrentRecord(false, true, true)) return false;
  changes::ChangeRegister& register_ = changes::changeRegister();
  changes::Snapshot before;
  register_.start(before, 'A');
  write();
  changes::ChangeList changed;
  register_.end(before, changed);
  customers.flush();
  register_.record(changed, 'A');
  customers.unlockRecord(customers.recno());
  customers.commit();
  return true;
}

}  // namespace gm::customers
