/*
 * Answers questions about a contractor from the customer, credit limit and payment document
 * tables, and turns the answers into plain values. Each function that reads a table opens its own
 * TableUse, checks it and reads typed records through TableRecords, with codes padded to the width
 * of that table's KLIENT field. The credit path sums the limits, collects unpaid parts through
 * unsettledDocuments and leaves the arithmetic to the numeric creditLeft. Nothing is kept between
 * calls.
 */
#include "warehouse/documents/customer_checks.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::trimmed;

constexpr int kCustomerCodeOrder = 1, kSupplierOrder = 3, kReceiverOrder = 4;
constexpr int kLimitOrder = 1;
constexpr int kUnsettledOrder = 3;
constexpr std::size_t kShownWidth = 35, kTownLineWidth = 34;

struct CreditLimit {
  double limit = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) { f("LIMIT", r.limit); }
};

struct PaymentDocument {
  std::string customer;
  double value = 0, settled = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer);
    f("WARTOSC", r.value);
    f("ROZLICZONE", r.settled);
  }
};

// The code as a table's KLIENT holds it.
template <class Record>
std::string codeIn(const catalogue::TableRecords<Record>& rows, std::string_view code) {
  return padded(code, rows.width("KLIENT"));
}

// That a document is unsettled rests on order 3 alone; value and settled are not compared here.
// The records are copied out, so the list outlives the table's use.
std::vector<PaymentDocument> unsettledDocuments(std::string_view customer) {
  catalogue::TableUse use(kPaymentDocumentsTable, "E");
  if (!use || use->orderCount() < kUnsettledOrder) return {};
  catalogue::TableRecords<PaymentDocument> rows(*use);
  std::vector<PaymentDocument> found;
  for (const auto& held : rows.every(kUnsettledOrder, codeIn(rows, customer))) found.push_back(held.record);
  return found;
}

std::string cut(std::string_view text, std::size_t width) {
  return catalogue::rightTrimmed(text.substr(0, std::min(text.size(), width)));
}

}  // namespace

// A missing, zero or negative DL_KH gives 15, and a fraction is dropped: 12.7 becomes 12.
std::size_t customerCodeWidth() {
  constexpr std::size_t kDefaultCodeWidth = 15;
  const double width = numberValue("DL_KH", 0);
  return width > 0 ? static_cast<std::size_t>(width) : kDefaultCodeWidth;
}

std::optional<Customer> findCustomer(std::string_view code, std::size_t codeWidth, CustomerList list) {
  if (trimmed(code).empty()) return std::nullopt;
  catalogue::TableUse use(kCustomersTable, "");
  if (!use) return std::nullopt;
  catalogue::TableRecords<Customer> customers(*use);
  const int order = list == CustomerList::Suppliers ? kSupplierOrder
                    : list == CustomerList::Receivers ? kReceiverOrder : kCustomerCodeOrder;
  // Without the order of the wanted list nothing is found; falling back to the code order would
  // let in contractors outside that list.
  if (order > use->orderCount()) return std::nullopt;
  const std::string typed(code.substr(0, std::min(code.size(), codeWidth)));
  const auto found = customers.seek(order, codeIn(customers, typed));
  if (!found) return std::nullopt;
  return found->record;
}

bool markCustomer(std::string_view code, bool asSupplier) {
  catalogue::TableUse use(kCustomersTable, "");
  if (!use) return false;
  catalogue::TableRecords<Customer> customers(*use);
  const auto found = customers.seek(kCustomerCodeOrder, codeIn(customers, code));
  if (!found) return false;
  // The mark is set on the record lock() returns, not on the earlier copy from seek(). The returns
  // above this point hold no lock, so they have none to release.
  std::optional<Customer> locked = customers.lock(found->recno);
  if (!locked) return false;
  (asSupplier ? locked->supplier : locked->receiver) = true;
  customers.write(found->recno, *locked);
  // Committed before the unlock, so that the change is written before another station can take the
  // record.
  use->commit();
  use->unlockRecord(found->recno);
  return true;
}

// A negative result means the amount exceeds the credit: limit 100, unpaid 30 and 20, amount 60
// gives -10. With limit 0 the unpaid parts are ignored and the result is -60.
double creditLeft(double limits, const std::vector<double>& unpaid, double amount) {
  double left = limits;
  if (left > 0)
    for (const double part : unpaid) left -= part;
  return left - amount;
}

double creditLeft(std::string_view customer, double amount) {
  double limits = 0;
  {
    catalogue::TableUse use(kCreditLimitsTable, "E");
    if (use) {
      catalogue::TableRecords<CreditLimit> rows(*use);
      for (const auto& held : rows.every(kLimitOrder, "N" + codeIn(rows, customer)))
        limits += held.record.limit;
    }
  }
  std::vector<double> unpaid;
  // The payment documents are read only for a positive limit, since the numeric rule ignores them
  // otherwise.
  if (limits > 0)
    for (const PaymentDocument& document : unsettledDocuments(customer)) unpaid.push_back(document.value - document.settled);
  return creditLeft(limits, unpaid, amount);
}

bool hasUnsettledDocuments(std::string_view customer) { return !unsettledDocuments(customer).empty(); }

AddressLines addressLines(const std::optional<Customer>& customer) {
  if (!customer) return {};
  const std::string code = trimmed(customer->postalCode);
  // The postal code and one blank come off the 34: a code of 6 characters leaves 27 for the town.
  // The test keeps the unsigned subtraction from wrapping; a code of 33 or more leaves 0.
  const std::size_t townWidth = code.size() + 1 < kTownLineWidth ? kTownLineWidth - code.size() - 1 : 0;
  return {cut(customer->name1, kShownWidth), cut(customer->name2, kShownWidth),
          code + (code.empty() ? "" : " ") + cut(trimmed(customer->town), townWidth),
          cut(customer->street, kShownWidth)};
}

}  // namespace gm::documents
