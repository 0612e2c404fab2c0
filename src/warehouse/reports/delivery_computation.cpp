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
    if (text_rule::trimmed(header.key.kind) != deliveryKind || header.key.sign != "+" || !lots) return;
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
      row.value = xbase::xround(lot.left * lot.purchasePrice, priceDecimals);
      found.emplace_back(header.key.text() + position.position, std::move(row));
    }
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UndeliveredRow> rows;
  for (auto& [key, row] : found) rows.push_back(std::move(row));
  if (deliveryKind == "PW")
    sortBy(rows, [](const UndeliveredRow& r) { return std::vector<std::string>{r.contractor, r.warehouse, r.number}; });
  return rows;
}

}  // namespace gm::reports
