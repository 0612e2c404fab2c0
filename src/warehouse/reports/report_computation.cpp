/*
 * Folds the positions delivered by a document walk into report rows and their totals. Each
 * computation hands the walk a function that picks a row by key and adds the position's amounts to
 * it; once the walk ends, the rows are put in order and summed. Each position's value is rounded
 * before it is added, so the totals agree with the rows shown. Rows are ordered either by the map
 * that gathers them or by a sort afterwards.
 */
#include "warehouse/reports/report_computation.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/codepage/pl852.h"
#include "platform/xbase/rounding.h"

namespace gm::reports {

namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Rows found by a key, kept in the order of the first position of each.
template <class Row>
class RowsByKey {
 public:
  // The map holds row numbers, and `make` runs only for a new key. The reference returned is good
  // until the next new key, as adding a row may move the others.
  Row& at(const std::string& key, const std::function<Row()>& make) {
    auto [slot, added] = slots_.try_emplace(key, rows_.size());
    if (added) rows_.push_back(make());
    return rows_[slot->second];
  }
  // Ends the object's use: the map still holds row numbers while the rows are gone.
  std::vector<Row> take() { return std::move(rows_); }

 private:
  std::unordered_map<std::string, std::size_t> slots_;
  std::vector<Row> rows_;
};

// Sums the amounts only; `further` is left to the caller.
template <class Row>
ReportTotals totalsOf(const std::vector<Row>& rows) {
  ReportTotals totals;
  for (const Row& row : rows) totals.amounts.add(row.amounts);
  return totals;
}

}  // namespace

bool collatedLess(const std::string& a, const std::string& b) { return codepage::compare(a, b) < 0; }

double valueOf(double quantity, double price, const ComputationOptions& options) {
  return xbase::xround(quantity * price, options.valueDecimals);
}

// Takes off the percentage but not discountAmount, unlike salesPrice: a price of 200 with 10
// percent gives 180 here.
double sellingLessDiscount(const DocumentPosition& position) {
  return position.salePrice - position.salePrice * position.discountPercent / 100;
}

// The percentage goes first, then the fixed amount: 200 with 10 percent and an amount of 5 gives
// 175, or 200 without discount.
double salesPrice(const DocumentPosition& position, bool withDiscount) {
  if (!withDiscount) return position.salePrice;
  return position.salePrice * (100 - position.discountPercent) / 100 - position.discountAmount;
}

bool isReceipt(const DocumentPosition& position) { return position.key.sign == "+"; }

Computed<WarehouseSumsRow> warehouseSums(const DocumentWalk& walk, const ComputationOptions& options,
                                         const ProductLookup& products, bool gross, std::string firstWarehouse) {
  std::map<std::string, WarehouseSumsRow> byWarehouse;
  walk([&](const DocumentHeader&, const DocumentPosition& position) {
    WarehouseSumsRow& row = byWarehouse[position.key.warehouse];
    row.warehouse = position.key.warehouse;
    const double amount = valueOf(position.quantity, position.price, options);
    row.amounts.add(isReceipt(position), position.quantity, amount);
    if (gross && position.key.sign == "-") {
      // The price is raised by the rate before the value is rounded. A missing product, or no
      // lookup at all, counts as rate 0, so its issue enters at the net value.
      const ProductFacts* product = products ? products(position.index) : nullptr;
      const double rate = product != nullptr ? product->vatPercent : 0;
      row.grossIssueValue += valueOf(position.quantity, position.price * (1 + rate / 100), options);
    }
  });
  Computed<WarehouseSumsRow> result;
  for (auto& [code, row] : byWarehouse) result.rows.push_back(std::move(row));
  // A walk without positions still yields one row of zeros, under the warehouse the caller names.
  if (result.rows.empty()) result.rows.push_back({std::move(firstWarehouse), {}, 0});
  result.totals = totalsOf(result.rows);
  for (const WarehouseSumsRow& row : result.rows) result.totals.further += row.grossIssueValue;
  return result;
}

Computed<IndexGroupRow> indexGroups(const DocumentWalk& walk, const ComputationOptions& options) {
  std::map<std::string, IndexGroupRow, decltype(&collatedLess)> byGroup(&collatedLess);
  walk([&](const DocumentHeader&, const DocumentPosition& position) {
    // A group length of 0 or less makes each full index its own group, and an index shorter than
    // the length is used whole.
    const std::size_t length = options.groupLength > 0 ? static_cast<std::size_t>(options.groupLength)
                                                       : position.index.size();
    IndexGroupRow& row = byGroup[position.index.substr(0, length)];
    // The row shows the lowest index of its group in collation order: with length 3, "ABC20"
    // followed by "ABC10" leaves "ABC10".
    if (row.index.empty() || collatedLess(position.index, row.index)) row.index = position.index;
    row.amounts.add(isReceipt(position), position.quantity, valueOf(position.quantity, position.price, options));
  });
  Computed<IndexGroupRow> result;
  for (auto& [group, row] : byGroup) result.rows.push_back(std::move(row));
  result.totals = totalsOf(result.rows);
  return result;
}

Computed<IndexWarehouseRow> indexWarehouseSums(const DocumentWalk& walk, const ComputationOptions& options) {
  RowsByKey<IndexWarehouseRow> groups;
  walk([&](const DocumentHeader&, const DocumentPosition& position) {
    IndexWarehouseRow& row = groups.at(position.index + position.key.warehouse, [&] {
      // The row keeps the price of the first position met; later positions add their amounts at
      // their own prices.
      return IndexWarehouseRow{position.index, position.key.warehouse, position.price, {}};
    });
    row.amounts.add(isReceipt(position), position.quantity, valueOf(position.quantity, position.price, options));
  });
  Computed<IndexWarehouseRow> result{groups.take(), {}};
  std::stable_sort(result.rows.begin(), result.rows.end(),
                   [](const IndexWarehouseRow& a, const IndexWarehouseRow& b) {
                     if (a.index != b.index) return collatedLess(a.index, b.index);
                     return a.warehouse < b.warehouse;
                   });
  result.totals = totalsOf(result.rows);
  return result;
}

Computed<SalesDocumentRow> salesByDocument(const DocumentWalk& walk, const ComputationOptions& options) {
  RowsByKey<SalesDocumentRow> documents;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    // Header data is copied once, with the document's first position, so the invoice value is not
    // multiplied by the number of positions.
    SalesDocumentRow& row = documents.at(header.key.text(), [&] {
      return SalesDocumentRow{header.key.warehouse, header.key.number, header.date, header.contractor,
                              header.invoice, header.receiver, 0, 0, header.invoiceValue};
    });
    row.sales += valueOf(position.quantity, salesPrice(position, options.withDiscount), options);
    row.cost += valueOf(position.quantity, position.price, options);
  });
  Computed<SalesDocumentRow> result{documents.take(), {}};
  // Done before the totals, so a document dropped here does not add its invoice value to them
  // either.
  std::erase_if(result.rows, [](const SalesDocumentRow& row) { return row.sales == 0 && row.cost == 0; });
  std::stable_sort(result.rows.begin(), result.rows.end(), [](const SalesDocumentRow& a, const SalesDocumentRow& b) {
    if (a.warehouse != b.warehouse) return a.warehouse < b.warehouse;
    return collatedLess(a.number, b.number);
  });
  for (const SalesDocumentRow& row : result.rows) {
    // The totals carry sales as the issue value and cost as the receipt value; salesByParty does
    // the same.
    result.totals.amounts.issueValue += row.sales;
    result.totals.amounts.receiptValue += row.cost;
    result.totals.further += row.invoiceValue;
  }
  return result;
}

Computed<SalesPartyRow> salesByParty(const DocumentWalk& walk, const ComputationOptions& options, SalesParty party) {
  std::map<std::string, SalesPartyRow, decltype(&collatedLess)> byParty(&collatedLess);
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    // Only the first 15 characters make the key, so parties alike that far share one row.
    const std::string name =
        party == SalesParty::Contractor ? header.contractor.substr(0, 15) : header.receiver.substr(0, 15);
    SalesPartyRow& row = byParty[name];
    row.party = name;
    row.sales += valueOf(position.quantity, salesPrice(position, options.withDiscount), options);
    row.cost += valueOf(position.quantity, position.price, options);
  });
  Computed<SalesPartyRow> result;
  for (auto& [name, row] : byParty) {
    // Left out only when both sums are zero; a party with cost but no sales keeps its row.
    if (row.sales == 0 && row.cost == 0) continue;
    result.totals.amounts.issueValue += row.sales;
    result.totals.amounts.receiptValue += row.cost;
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace gm::reports
