/*
 * Ties warehouse documents to the service module's two tables, both reached through a scoped
 * ServiceTable. The lookup lists the orders that are neither blocked nor invoiced and returns year
 * plus code as one string, while the update turns an approved position into a new part line or
 * takes it off an existing one, depending on the sign. A part line is changed in a fixed sequence:
 * append or lock, write, commit, unlock. Both halves split or build the work order the same way,
 * two characters of year followed by the order code.
 */
#include "warehouse/documents/tools/service_orders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/lookups/table_lists.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/service_tables.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The first is the width of the ROK + KODZL index key (2 + 10), the second that of KODUS. Both
// have to follow the field widths in the table descriptor.
constexpr std::size_t kOrderKeyWidth = 12, kServiceIndexWidth = 15;

// Rounding to two decimals also removes binary noise, so 0.1 + 0.2 compares equal to 0.3 in
// takeParts.
double cents(double value) { return std::round(value * 100) / 100; }

bool notUpdated() {
  catalogue::ask(polish("Nie zaktualizowano pozycji w zbiorze serwisu"), {});
  return false;
}

// What the parts list takes of the product card.
struct ServiceProduct {
  std::string name, unit, vatCode, customerCode;  // NAZWA, JEDNMIARY, K_VAT, SWW_KU
  double vatRate = 0;
};

// An unopened table or a card not found gives an empty product with rate 0, and addPart still
// writes its line, with an empty name and the transfer's own unit.
ServiceProduct serviceProduct(const std::string& index) {
  ServiceProduct product;
  catalogue::TableUse use(cards::kProductsTable, "");
  if (!use) return product;
  table::Table& t = *use;
  t.setOrder(1);
  // The key is compared again after the seek because an xBase seek can stop on a longer key with
  // the same beginning, such as "AB12" when "AB1" is sought.
  if (t.seek(Value(index), false, false) && trimmed(fieldText(t, "SWW")) == trimmed(index)) {
    product = {fieldText(t, "NAZWA"), fieldText(t, "JEDNMIARY"), fieldText(t, "K_VAT"), fieldText(t, "SWW_KU"), 0};
    // Set after the other members, since the rate is looked up by the code just read from the
    // card.
    product.vatRate = cards::RateCodes().percent('V', product.vatCode).value_or(0);
  }
  return product;
}

// The rate as the parts list holds it: "ZW", or the rate 2 wide.
std::string vatText(const ServiceProduct& product) {
  if (trimmed(product.vatCode) == "ZW") return "ZW";
  char text[8];
  // VAT is a two-character field: a rate of 8 becomes " 8", and 23 becomes "23".
  std::snprintf(text, sizeof text, "%2d", static_cast<int>(std::lround(product.vatRate)));
  return text;
}

// Files the transfer as a new line of type "B" + "C", the pair chooseParts later looks for. Prices
// arrive net and are stored both net and gross.
bool addPart(table::Table& partsList, const ServiceTransfer& transfer) {
  const ServiceProduct product = serviceProduct(transfer.index);
  // With a rate of 23 the factor is 1.23, so a net 10.00 is stored as a gross 12.30.
  const double gross = 1 + product.vatRate / 100;
  PartLine line;
  // Work order "2400123" gives year "24" and code "00123". The length test keeps substr from
  // throwing on a string shorter than two characters.
  line.code = transfer.workOrder.size() > 2 ? transfer.workOrder.substr(2) : std::string();
  line.year = transfer.workOrder.substr(0, 2);
  line.lineType = "B";
  line.partType = "C";
  line.index = toServiceText(transfer.index);
  line.name = toServiceText(product.name);
  line.quantity = transfer.quantity;
  line.grossSalePrice = cents(transfer.salePrice * gross);
  line.grossPrice = cents(transfer.price * gross);
  line.netPrice = transfer.price;
  line.netSalePrice = transfer.salePrice;
  line.vat = vatText(product);
  line.delivery = transfer.warehouse + transfer.number;
  line.productCode = product.customerCode;
  line.unit = trimmed(product.unit).empty() ? transfer.unit : product.unit;
  line.user = userNumber();
  catalogue::TableRecords<PartLine> records(partsList);
  const auto appended = records.append(line, false);
  if (!appended) return false;
  // The commit comes before the unlock, so the line is written out before another station can lock
  // it.
  partsList.commit();
  partsList.unlockRecord(*appended);
  return true;
}

// The transfer's quantity taken off the order's first line of the index:
// reduced when it holds more, cleared and deleted otherwise. The order's
// other lines are left as they are.
bool takeParts(table::Table& partsList, const ServiceTransfer& transfer) {
  catalogue::TableRecords<PartLine> records(partsList);
  const std::string index = padded(transfer.index, kServiceIndexWidth);
  const auto lines = records.every(1, transfer.workOrder.substr(0, kOrderKeyWidth));
  const auto first = std::find_if(lines.begin(), lines.end(), [&](const catalogue::Held<PartLine>& held) {
    // The stored index is converted to PL852 and both sides are padded to one width, so neither
    // the code page nor trailing blanks can prevent a match.
    return padded(fromServiceText(held.record.index), kServiceIndexWidth) == index;
  });
  // An order without a line of this index counts as done: nothing is changed and no message
  // appears.
  if (first == lines.end()) return true;
  std::optional<PartLine> line = records.lock(first->recno, false);
  if (!line) return false;
  const double taken = cents(transfer.quantity);
  // The quantity comes from the record returned by the lock, not from the list read earlier.
  // Taking 2 from 5 leaves 3; taking 2 from 2 goes to the deletion below.
  if (cents(line->quantity) > taken) {
    line->quantity = cents(line->quantity - taken);
    records.write(first->recno, *line);
  } else {
    // Writing an empty line also blanks ROK and KODZL, which moves the record out of the order's
    // key range. deleteRecord takes no record number and acts on the current record, so it must
    // directly follow this write.
    records.write(first->recno, PartLine{});
    partsList.deleteRecord();
  }
  partsList.commit();
  partsList.unlockRecord(first->recno);
  return true;
}

}  // namespace

// Any sign other than "+" is treated as a transfer out. A failed open, append or lock ends in the
// same single message.
bool updateServiceParts(const ServiceTransfer& transfer) {
  ServiceTable partsList(ServiceTable::Which::Parts);
  if (!partsList) return notUpdated();
  const bool done = transfer.sign == "+" ? addPart(*partsList, transfer) : takeParts(*partsList, transfer);
  return done || notUpdated();
}

std::optional<std::string> chooseServiceOrder(const std::string& current, const std::string& closedMessage) {
  ServiceTable orders(ServiceTable::Which::Orders);
  if (!orders) return std::nullopt;
  std::optional<ServiceOrder> chosen;
  catalogue::RecordMap<ServiceOrder> map((*orders).layout());
  TableList list;
  // The list borrows this pointer and its callbacks capture locals by reference, so `orders`,
  // `map` and `chosen` must outlive runTableList.
  list.opened = orders.get();
  list.start = current;
  list.rect = {13, 30, 23, 76};
  list.heading = "  Nr zlecenia   Nr rej.    Klient Faktura";
  list.filter = [&](table::Table& t) {
    const ServiceOrder o = map.read(t);
    return trimmed(o.blocked).empty() && trimmed(o.invoice).empty();
  };
  list.row = [&](table::Table& t) {
    const ServiceOrder o = map.read(t);
    return o.code + "/" + o.year + " " + o.registration + " " + o.customer + " " + o.invoice;
  };
  list.chosen = [&](table::Table& t) { chosen = map.read(t); };
  runTableList(list);
  if (!chosen) return std::nullopt;
  // Tested again on the copy read at the moment of choice: the table is shared, and another
  // station may have blocked or invoiced the order after the list showed it.
  if (!trimmed(chosen->blocked).empty() || !trimmed(chosen->invoice).empty()) {
    catalogue::ask(closedMessage.empty() ? "Zlecenie nr " + chosen->year + chosen->code + polish(" jest już zablokowane")
                                         : closedMessage,
                   {});
    return std::nullopt;
  }
  // Trailing blanks of the code are dropped, so a caller that needs the full index key pads the
  // result to 12 again.
  return catalogue::rightTrimmed(chosen->year + chosen->code);
}

void registerServiceOrders(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("PODPSERW", [](Args&) {
    // After Esc or a refused order R_NRZLEC keeps its former value.
    if (const auto order = chooseServiceOrder(textValue("R_NRZLEC"))) putLookupValue("R_NRZLEC", Value(*order));
    return Value(true);
  }, Reach::Program);
  // The arguments are taken by position, so their order is fixed by the callers. The macro gets
  // true whatever the outcome; a failure shows only in the message.
  table.add("DOPSV", [](Args& a) {
    ServiceTransfer transfer;
    transfer.warehouse = a[0].strOr("");
    transfer.number = a[1].strOr("");
    transfer.workOrder = a[2].strOr("");
    transfer.remarks = a[3].strOr("");
    transfer.index = a[4].strOr("");
    transfer.quantity = a[5].numOr(0);
    transfer.unit = a[6].strOr("");
    transfer.salePrice = a[7].numOr(0);
    transfer.price = a[8].numOr(0);
    transfer.sign = a[9].strOr(" ");
    updateServiceParts(transfer);
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::documents
