/*
 * Finds the invoice behind each lot and its payment state, then keeps the overdue ones.
 * paymentRowOf goes from the lot to its approved header when the invoice is missing, and from the
 * invoice to its settlement; a failed lookup leaves fields blank. overduePayments works on the
 * finished rows.
 */
#include "warehouse/cards/lot_payments.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_tables.h"

namespace gm::cards {
namespace {

using catalogue::trimmed;

constexpr int kApprovedHeadersTable = 76;
constexpr int kSettlementsTable = 65;
constexpr int kByKindAndDocument = 10;  // DOKDRD: RODZAJ + DOKUMENT

}  // namespace

std::vector<PaymentRow> overduePayments(std::vector<PaymentRow> rows, xbase::Date today, int days) {
  const xbase::Date limit = today.plusDays(-days);
  // The limit is strict: with 90 days, a term 90 days ago is dropped and one 91 days ago stays,
  // settled or not.
  std::erase_if(rows, [&limit](const PaymentRow& r) { return r.settled != "np." && (r.term.empty() || !(r.term < limit)); });
  // A stable sort keeps the lots of one invoice in the order they came.
  std::ranges::stable_sort(rows, {}, &PaymentRow::invoice);
  return rows;
}

PaymentRow paymentRowOf(const Lot& lot) {
  PaymentRow row{lot.warehouse, lot.index, trimmed(lot.invoice), lot.documentKind, lot.documentNumber, "",
                 lot.purchasePrice, lot.stock, {}};
  const table::SavedAreaState kept(workAreas());
  if (row.invoice.empty()) {
    catalogue::TableUse headers(kApprovedHeadersTable, "");
    if (headers) {
      headers->setOrder(1);
      // The parts must follow the index's order, each padded to its field width.
      const std::string key = paddedTo(*headers, "WYR", kWarehouseUnit) + paddedTo(*headers, "MAGAZYN", lot.warehouse) +
                              paddedTo(*headers, "RODZDOK", lot.documentKind) + paddedTo(*headers, "PRZYROZ", "+") +
                              paddedTo(*headers, "NRDOK", lot.documentNumber);
      if (headers->seek(xbase::Value(key), false, false)) row.invoice = trimmed(fieldText(*headers, "NRFAKTURY"));
    }
  }
  if (row.invoice.empty()) {
    // A PZ lot without an invoice stays blank and, having no term, is later dropped by
    // overduePayments.
    if (trimmed(lot.documentKind) != "PZ") row.settled = "np.";
    return row;
  }
  catalogue::TableUse settlements(kSettlementsTable, "E");
  if (!settlements) return row;
  settlements->setOrder(kByKindAndDocument);
  if (!settlements->seek(xbase::Value("FO" + paddedTo(*settlements, "DOKUMENT", row.invoice)), false, false)) return row;
  const xbase::Value term = settlements->field(settlements->layout().find("TERMIN"));
  row.term = term.isDate() ? term.date() : xbase::Date();
  const double value = settlements->field(settlements->layout().find("WARTOSC")).numOr(0);
  const double settled = settlements->field(settlements->layout().find("ROZLICZONE")).numOr(0);
  // Comparing to two decimals keeps tiny arithmetic differences from showing a paid invoice as
  // open.
  row.settled = xbase::tolerantEqual(value, settled, 2) ? "TAK" : "NIE";
  return row;
}

}  // namespace gm::cards
