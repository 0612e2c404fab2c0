/*
 * Turns walks over document positions into rows for two delivery reports. The first expands each
 * receipt position into one row per lot still in stock. The second needs a DeliveryIndex filled by
 * add() beforehand, and joins each WZ position to the receipt of its lot through that index.
 * Optional lookups may be empty functions; the fields they would supply then keep their defaults.
 */
#include "warehouse/reports/delivery_computation.h"

#include <algorithm>
#include <utility>

#include "platform/xbase/rounding.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/row_sorting.h"

namespace gm::reports {

std::vector<UndeliveredRow> undeliveredLots(const DocumentWalk& walk, const std::string& deliveryKind,
                                            const ReceiptLotLookup& lots, const CardLookup& cards,
                                            const ProductLookup& products, int priceDecimals) {
  // each row with its document key and position number: the order of PZ rows
  std::vector<std::pair<std::string, UndeliveredRow>> found;
  walk([&](const documents::DocumentHeader& header, const documents::DocumentPosition& position) {
    // Without a lot lookup nothing can be known to be left, so no row is made.
    if (text_rule::trimmed(header.key.kind) != deliveryKind || header.key.sign != "+" || !lots) return;
    // A position with two lots gives two rows sharing the document data but each with its own
    // remaining quantity and lot price.
    for (const ReceiptLot& lot : lots(position)) {
      UndeliveredRow row;
      row.document = header.key.warehouse + header.key.kind + header.key.number;
      row.warehouse = header.key.warehouse;
      row.number = header.key.number;
      row.date = header.date;
      row.contractor = header.contractor;
      row.index = position.index;
      if (const ProductFacts* product = products ? products(position.index) : nullptr) row.name = product->name;
      row.remarks = position.remark;
      row.left = lot.left;
      row.price = position.price;
      row.received = position.quantity;
      if (const CardFacts* card = cards ? cards(position.key.warehouse, position.index) : nullptr) {
        row.stock = card->stock;
        row.minimum = card->minimum;
        row.maximum = card->maximum;
      }
      row.lotPrice = lot.purchasePrice;
      // The lot's own purchase price counts here, not the position's: 4 left at 2.50 gives 10.00
      // even if the position price is 3.00.
      row.value = xbase::xround(lot.left * lot.purchasePrice, priceDecimals);
      found.emplace_back(header.key.text() + position.position, std::move(row));
    }
  });
  // Lots of one position share the same key, so the stable sort keeps them in the order the lookup
  // returned them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UndeliveredRow> rows;
  for (auto& [key, row] : found) rows.push_back(std::move(row));
  if (deliveryKind == "PW")
    sortBy(rows, [](const UndeliveredRow& r) { return std::vector<std::string>{r.contractor, r.warehouse, r.number}; });
  return rows;
}

namespace {

// The \x01 separator keeps neighbouring parts apart, so "A" with "BC" never equals "AB" with "C".
// Trimming lets fields padded to different widths match.
std::string lotKey(std::string_view warehouse, std::string_view index, std::string_view lot) {
  return text_rule::trimmed(warehouse) + '\x01' + text_rule::trimmed(index) + '\x01' + text_rule::trimmed(lot);
}

}  // namespace

void DeliveryIndex::add(const DocumentWalk& receipts) {
  receipts([&](const documents::DocumentHeader& header, const documents::DocumentPosition& position) {
    // Positions without a lot number are left out, since all of them would share one key per
    // warehouse and index.
    if (text_rule::trimmed(position.key.kind) != kind_ || text_rule::trimmed(position.lot).empty()) return;
    // try_emplace leaves an existing entry alone, so the order in which walks are added decides
    // which receipt wins.
    byLot_.try_emplace(lotKey(position.key.warehouse, position.index, position.lot),
                       Delivery{position.key.number, header.invoice, header.contractor, position.quantity,
                                position.price});
  });
}

const DeliveryIndex::Delivery* DeliveryIndex::find(std::string_view warehouse, std::string_view index,
                                                   std::string_view lot) const {
  const auto found = byLot_.find(lotKey(warehouse, index, lot));
  // The pointer refers into the map and stays valid while the index lives, as later additions do
  // not move map nodes.
  return found == byLot_.end() ? nullptr : &found->second;
}

std::vector<IssuedDeliveryRow> issuedDeliveries(const DocumentWalk& issues, const DeliveryIndex& deliveries,
                                                const PaidLookup& paid, bool bySupplier, int valueDecimals) {
  std::vector<IssuedDeliveryRow> rows;
  issues([&](const documents::DocumentHeader& header, const documents::DocumentPosition& position) {
    if (text_rule::trimmed(position.key.kind) != "WZ") return;
    IssuedDeliveryRow row;
    row.warehouse = position.key.warehouse;
    row.number = position.key.number;
    row.index = position.index;
    row.lot = position.lot;
    row.invoice = header.invoice;
    row.quantity = position.quantity;
    row.price = position.price;
    row.value = xbase::xround(position.quantity * position.price, valueDecimals);
    // A position whose lot has no known receipt still gives a row, with the delivery fields left
    // at their defaults.
    if (const DeliveryIndex::Delivery* delivery = deliveries.find(position.key.warehouse, position.index, position.lot)) {
      row.delivery = delivery->number;
      row.deliveryInvoice = delivery->invoice;
      row.supplier = delivery->supplier;
      row.deliveredQuantity = delivery->quantity;
      row.deliveredPrice = delivery->price;
      row.deliveredValue = xbase::xround(delivery->quantity * delivery->price, valueDecimals);
      // The star needs a non-blank receipt invoice, a lookup and a positive answer; otherwise the
      // field stays as it was.
      if (!text_rule::trimmed(delivery->invoice).empty() && paid && paid(delivery->invoice)) row.paid = "*";
    }
    rows.push_back(std::move(row));
  });
  if (bySupplier)
    sortBy(rows, [](const IssuedDeliveryRow& r) { return std::vector<std::string>{r.supplier}; });
  else
    sortBy(rows, [](const IssuedDeliveryRow& r) { return std::vector<std::string>{r.number}; });
  return rows;
}

}  // namespace gm::reports
