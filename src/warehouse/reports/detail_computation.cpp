/*
 * Builds the rows of the detailed document reports from a walk over header and position pairs.
 * Most functions choose a key for each position, fetch or create its row in KeyedRows, add
 * quantities and values to it, then sort the finished rows. Descriptive fields come from the
 * position that created the row, while amounts gather from every position with that key. Product
 * and customer facts come through lookups that may be empty or find nothing, except in
 * teamCustomersOnly, which calls its lookup directly.
 */
#include "warehouse/reports/detail_computation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/xbase/rounding.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/row_sorting.h"

namespace gm::reports {

namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Rows found by a key, kept in the order their keys first came.
template <class Row>
class KeyedRows {
 public:
  // The slot number is the size of the vector before the push, which is where the new row lands.
  // The make function runs only for a new key. The returned reference holds only until the next
  // call, because adding a row may move the vector's storage.
  template <class Make>
  Row& at(const std::string& key, Make&& make) {
    auto [slot, added] = slots_.try_emplace(key, rows_.size());
    if (added) rows_.push_back(make());
    return rows_[slot->second];
  }
  // Callers sort, filter and move out this vector directly. After that the slots no longer match
  // the rows, so at() must not be called again.
  std::vector<Row>& rows() { return rows_; }

 private:
  std::unordered_map<std::string, std::size_t> slots_;
  std::vector<Row> rows_;
};

// Any kind other than these three counts as internal, including MM.
bool externalKind(const std::string& kind) { return kind == "PZ" || kind == "WZ" || kind == "WD"; }

// The outer trim removes the joining space when either name is blank, and an unknown product gives
// an empty text.
std::string joinedName(const ProductFacts* product) {
  if (product == nullptr) return {};
  return text_rule::trimmed(text_rule::trimmed(product->name) + " " + text_rule::trimmed(product->secondName));
}

const ProductFacts* factsOf(const ProductLookup& products, const std::string& index) {
  return products ? products(index) : nullptr;
}

// Rounds to two places whatever decimals the report options ask for; the order and operation
// reports use it.
double twoDecimals(double quantity, double price) { return xbase::xround(quantity * price, 2); }

// "yymm" of the month after a "yymm".
// A month as year * 100 + month (four-digit year) and as "YYMM".
int followingMonth(int month) { return month % 100 >= 12 ? (month / 100 + 1) * 100 + 1 : month + 1; }
// The century is dropped and both parts are padded to two digits: 202403 gives 2024 % 100 = 24 and
// month 3, so "2403".
std::string monthText(int month) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", month / 100 % 100, month % 100);
  return text;
}

}  // namespace

// For MM the party is the position's own warehouse, not a contractor. Otherwise the name is cut to
// 15 characters, so contractors that agree in those 15 fall together wherever the party is part of
// a key.
std::string partyOf(const DocumentHeader& header, const DocumentPosition& position) {
  if (header.key.kind == "MM") return "MAGAZYN " + position.key.warehouse;
  return header.contractor.substr(0, 15);
}

// Gives one row per document, with receipts and issues kept apart in its amounts. The family
// decides which kinds pass, what stands in the contractor column and how the rows are ordered.
std::vector<DocumentSumRow> documentSums(const DocumentWalk& walk, const ComputationOptions& options,
                                         const ProductLookup& products, DocumentFamily family) {
  KeyedRows<DocumentSumRow> documents;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    if (family == DocumentFamily::External && !externalKind(header.key.kind)) return;
    if (family == DocumentFamily::Internal && externalKind(header.key.kind)) return;
    // The header key identifies the row, so the header fields need copying only once, at the
    // document's first position.
    DocumentSumRow& row = documents.at(header.key.text(), [&] {
      DocumentSumRow made;
      made.contractor = family == DocumentFamily::All ? header.contractor : partyOf(header, position);
      made.warehouse = header.key.warehouse;
      made.kind = header.key.kind;
      made.sign = header.key.sign;
      made.number = header.key.number;
      made.date = header.date;
      made.receiver = header.receiver;
      // A WZ gives up half of the 30 characters of remarks to make room for the receiver in front.
      made.remarks = header.key.kind == "WZ" ? text_rule::trimmed(header.receiver) + " " + header.remarks.substr(0, 15)
                                             : header.remarks.substr(0, 30);
      made.workOrder = header.workOrder;
      return made;
    });
    // The selling price applies only to the external family; the other two stay at the position
    // price even when the options ask for selling.
    const bool selling = family == DocumentFamily::External && options.priceKind == PriceKind::Selling;
    const double price = selling ? sellingLessDiscount(position) : position.price;
    row.amounts.add(isReceipt(position), position.quantity, valueOf(position.quantity, price, options));
    // Weight and volume are per unit in the product facts, so 10 pieces of 0.5 add 5. An unknown
    // product adds nothing.
    if (const ProductFacts* product = factsOf(products, position.index)) {
      row.weight += position.quantity * product->weight;
      row.volume += position.quantity * product->volume;
    }
  });
  std::vector<DocumentSumRow>& rows = documents.rows();
  if (family == DocumentFamily::All)
    sortBy(rows, [](const DocumentSumRow& r) { return std::vector<std::string>{r.warehouse, r.kind, r.number}; });
  else
    sortBy(rows, [](const DocumentSumRow& r) { return std::vector<std::string>{r.contractor, r.warehouse, r.number}; });
  // The vector is reached through a reference, so without the explicit move the return would copy
  // it.
  return std::move(rows);
}

// Sums turnover per party and product index, for either the external or the internal kinds. The
// town is looked up for each new row, and the town filter runs after the summing.
std::vector<PartyIndexRow> partyIndexSums(const DocumentWalk& walk, const ComputationOptions& options,
                                          const ProductLookup& products, const CustomerLookup& customers,
                                          bool external, bool byTown, const std::string& town) {
  KeyedRows<PartyIndexRow> parties;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    if (externalKind(header.key.kind) != external) return;
    const std::string party = partyOf(header, position);
    PartyIndexRow& row = parties.at(party + '\x01' + position.index, [&] {
      PartyIndexRow made{party, position.index, joinedName(factsOf(products, position.index)), {}, {}};
      // An MM has a warehouse as its party, so no customer is looked up and the town stays empty.
      const CustomerFacts* customer =
          header.key.kind == "MM" || !customers ? nullptr : customers(text_rule::trimmed(header.contractor));
      if (customer != nullptr) made.town = customer->town;
      return made;
    });
    const double price = options.priceKind == PriceKind::Selling ? sellingLessDiscount(position) : position.price;
    row.amounts.add(isReceipt(position), position.quantity, valueOf(position.quantity, price, options));
  });
  std::vector<PartyIndexRow>& rows = parties.rows();
  const std::string wanted = text_rule::trimmed(town);
  // A blank town means no filter: the rows of every town stay and are only ordered by it.
  if (byTown && !wanted.empty())
    std::erase_if(rows, [&](const PartyIndexRow& r) { return text_rule::trimmed(r.town) != wanted; });
  sortBy(rows, [byTown](const PartyIndexRow& r) {
    return byTown ? std::vector<std::string>{r.town, r.contractor, r.index}
                  : std::vector<std::string>{r.contractor, r.index};
  });
  return std::move(rows);
}

// Serves three order reports that differ in their key: one row per position, per account prefix
// and work order, or per warehouse, work order and index.
std::vector<OrderRow> orderRows(const DocumentWalk& walk, const ProductLookup& products, OrderReport report) {
  KeyedRows<OrderRow> orders;
  std::size_t serial = 0;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    // Kinds ZW and PW lower the value of an order: 3 pieces at 2.50 on a ZW count as -7.50.
    const bool negative = header.key.kind == "ZW" || header.key.kind == "PW";
    const double value = twoDecimals(position.quantity, position.price) * (negative ? -1 : 1);
    std::string key;
    // A running number makes each key unique, so the analytic report never merges positions.
    if (report == OrderReport::Analytic) key = std::to_string(serial++);
    if (report == OrderReport::Synthetic) key = position.counterAccount.substr(0, 3) + '\x01' + header.workOrder;
    if (report == OrderReport::Turnover)
      key = position.key.warehouse + '\x01' + header.workOrder + '\x01' + position.index;
    OrderRow& row = orders.at(key, [&] {
      OrderRow made;
      // The synthetic report shows the same three characters it groups by; showing the full
      // account would present the first position's account as that of the group.
      made.account = report == OrderReport::Synthetic ? position.counterAccount.substr(0, 3) : position.counterAccount;
      made.workOrder = header.workOrder;
      made.warehouse = position.key.warehouse;
      made.kind = header.key.kind;
      made.sign = position.key.sign;
      made.number = header.key.number;
      made.index = position.index;
      const ProductFacts* product = factsOf(products, position.index);
      made.name = product != nullptr ? product->name : std::string();
      made.unit = product != nullptr ? product->unit : std::string();
      made.productAccount = position.productClassFourAccount;
      return made;
    });
    // The turnover report fills the receipt and issue amounts and leaves quantity and value alone.
    // Its sums carry no ZW or PW sign change, since the receipt test already separates the
    // directions.
    if (report == OrderReport::Turnover) {
      row.amounts.add(isReceipt(position), position.quantity, twoDecimals(position.quantity, position.price));
      return;
    }
    row.quantity += position.quantity;
    row.value += value;
  });
  std::vector<OrderRow>& rows = orders.rows();
  sortBy(rows, [report](const OrderRow& r) {
    if (report == OrderReport::Turnover) return std::vector<std::string>{r.warehouse, r.workOrder, r.index};
    return std::vector<std::string>{r.account, r.workOrder};
  });
  return std::move(rows);
}

// Lists the positions with their accounts, or sums them when asked, placing each value on the
// receipt or the issue side.
std::vector<OperationRow> operationRows(const DocumentWalk& walk, bool summed) {
  KeyedRows<OperationRow> operations;
  std::size_t serial = 0;
  walk([&](const DocumentHeader&, const DocumentPosition& position) {
    // The sign is part of the summed key, so receipts and issues with equal accounts stay in
    // separate rows. Unsummed, the serial number gives each position its own row.
    const std::string key = summed ? position.operationKind + '\x01' + position.key.sign + '\x01' +
                                         position.counterAccount + '\x01' + position.classFourAccount + '\x01' +
                                         position.productClassFourAccount
                                   : std::to_string(serial++);
    // In a summed row the warehouse, document number and index are those of the first position
    // found and do not describe the whole group.
    OperationRow& row = operations.at(key, [&] {
      return OperationRow{position.key.warehouse, position.key.kind, position.key.sign, position.key.number,
                          position.index, position.operationKind, position.counterAccount,
                          position.classFourAccount, position.productClassFourAccount, 0, 0};
    });
    (isReceipt(position) ? row.receiptValue : row.issueValue) += twoDecimals(position.quantity, position.price);
  });
  std::vector<OperationRow>& rows = operations.rows();
  sortBy(rows, [](const OperationRow& r) {
    return std::vector<std::string>{r.operationKind, r.counterAccount, r.classFourAccount, r.productAccount};
  });
  return std::move(rows);
}

// Sums sales and purchase cost by index, invoice position, sale kind or issuer. Only the by-index
// report goes on past the basic sort to use the ordering number.
std::vector<SalesDetailRow> salesDetail(const DocumentWalk& walk, const ComputationOptions& options,
                                        const ProductLookup& products, SalesDetail report, int ordering,
                                        const IssuerLookup& issuers) {
  KeyedRows<SalesDetailRow> sales;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    const InvoiceIssuer* issuer = report == SalesDetail::ByIssuer && issuers ? issuers(header.invoice) : nullptr;
    // An invoice without a known issuer is left out of the issuer report, as there is no group to
    // place it in. An empty lookup therefore gives no rows.
    if (report == SalesDetail::ByIssuer && issuer == nullptr) return;
    // The index is the default key. The invoice report extends it with the position key, while the
    // sale kind and issuer reports replace it.
    std::string key = position.index;
    if (report == SalesDetail::ByInvoice) key += '\x01' + position.key.text();
    if (report == SalesDetail::BySaleKind) key = position.technicalCode + '\x01' + header.invoice;
    if (issuer != nullptr) key = issuer->number;
    const ProductFacts* product = factsOf(products, position.index);
    SalesDetailRow& row = sales.at(key, [&] {
      SalesDetailRow made;
      made.index = position.index;
      made.name = joinedName(product);
      made.warehouse = position.key.warehouse;
      made.invoice = header.invoice;
      made.number = header.key.number;
      made.contractor = header.contractor;
      made.receiver = header.receiver;
      made.saleKind = position.technicalCode;
      made.pkwiu = product != nullptr ? product->pkwiu : std::string();
      made.date = header.date;
      if (issuer != nullptr) {
        made.issuer = issuer->number;
        made.issuerName = issuer->name;
      }
      return made;
    });
    const double sold = valueOf(position.quantity, salesPrice(position, options.withDiscount), options);
    const double rate = product != nullptr ? product->vatPercent : 0;
    row.sales += sold;
    row.cost += valueOf(position.quantity, position.price, options);
    // VAT is added to the already valued sale of each position and rounded there: 100.00 at 23
    // percent adds 123.00. The total is thus a sum of rounded amounts, and an unknown product
    // counts with a rate of 0.
    row.grossSales += xbase::xround(sold * (1 + rate / 100), options.valueDecimals);
    row.quantity += position.quantity;
  });
  std::vector<SalesDetailRow>& rows = sales.rows();
  // Rows go only when both totals are exactly 0, so goods issued without revenue stay because of
  // their cost. This runs after summing, as single positions may cancel out.
  std::erase_if(rows, [](const SalesDetailRow& r) { return r.sales == 0 && r.cost == 0; });
  if (report == SalesDetail::ByInvoice)
    sortBy(rows, [](const SalesDetailRow& r) { return std::vector<std::string>{r.index, r.warehouse, r.number}; });
  else if (report == SalesDetail::BySaleKind)
    sortBy(rows, [](const SalesDetailRow& r) { return std::vector<std::string>{r.saleKind, r.invoice}; });
  else if (report == SalesDetail::ByIssuer)
    sortBy(rows, [](const SalesDetailRow& r) { return std::vector<std::string>{r.issuer}; });
  else
    sortBy(rows, [](const SalesDetailRow& r) { return std::vector<std::string>{r.index}; });
  if (report != SalesDetail::ByIndex) return std::move(rows);
  // The margin is a share of sales: 200 sold at a cost of 150 gives 0.25. Zero sales give 0, which
  // avoids a division by zero.
  const auto margin = [](const SalesDetailRow& r) { return r.sales == 0 ? 0 : (r.sales - r.cost) / r.sales; };
  // Ordering 2 puts the largest profit in money first. The stable sort leaves equal profits in
  // index order from the sort above.
  if (ordering == 2)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SalesDetailRow& a, const SalesDetailRow& b) { return a.sales - a.cost > b.sales - b.cost; });
  // Ordering 3 ranks by the share instead, so a small sale with a high margin may come before a
  // larger profit.
  if (ordering == 3)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const SalesDetailRow& a, const SalesDetailRow& b) { return margin(a) > margin(b); });
  // Ordering 4 sums the rows per pkwiu. Sorting first is essential, because only neighbouring rows
  // are compared when merging.
  if (ordering == 4) {
    sortBy(rows, [](const SalesDetailRow& r) { return std::vector<std::string>{r.pkwiu}; });
    std::vector<SalesDetailRow> merged;
    for (SalesDetailRow& row : rows) {
      // The first row of a group stays as its carrier, so its index and name remain while the four
      // sums grow.
      if (!merged.empty() && merged.back().pkwiu == row.pkwiu) {
        merged.back().sales += row.sales;
        merged.back().cost += row.cost;
        merged.back().grossSales += row.grossSales;
        merged.back().quantity += row.quantity;
      } else {
        merged.push_back(std::move(row));
      }
    }
    return merged;
  }
  return std::move(rows);
}

// Finds for each customer the latest document in the walk and keeps those whose latest date is not
// after lastDate.
std::vector<IdleCustomerRow> idleCustomers(const DocumentWalk& walk, const CustomerLookup& customers,
                                           xbase::Date lastDate) {
  // The map's collating comparison also fixes the order of the result, so no sort follows.
  std::map<std::string, IdleCustomerRow, decltype(&collatedLess)> latest(&collatedLess);
  walk([&](const DocumentHeader& header, const DocumentPosition&) {
    const std::string customer = text_rule::trimmed(header.contractor);
    if (customer.empty()) return;
    // A new entry has an empty customer field, which the next test uses as its sign of a first
    // visit. Blank contractors were turned away above, so a filled entry is never mistaken for a
    // new one.
    IdleCustomerRow& row = latest[customer];
    if (!row.customer.empty() && !(row.date < header.date)) return;  // the first of the latest date stays
    row.customer = header.contractor;
    row.date = header.date;
    row.warehouse = header.key.warehouse;
  });
  std::vector<IdleCustomerRow> rows;
  // With an empty limit there is no date to measure against, so the result is empty.
  if (lastDate.empty()) return rows;
  for (auto& [customer, row] : latest) {
    // A customer whose latest document falls on lastDate itself is still listed.
    if (lastDate < row.date) continue;
    // The customer stays in the list even when no facts are found, with team and name left empty.
    if (const CustomerFacts* facts = customers ? customers(customer) : nullptr) {
      row.team = facts->team;
      row.name = facts->name;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Wraps a walk so that it passes on only positions whose contractor belongs to the team. The
// result can be given to any computation here in place of the plain walk. Walk, team and lookup
// are held by value, so it may outlive the arguments. The customer lookup must hold a function,
// since it is called without a test.
DocumentWalk teamCustomersOnly(DocumentWalk walk, std::string team, CustomerLookup customers) {
  return [walk = std::move(walk), team = text_rule::trimmed(team), customers = std::move(customers)](
             const PositionVisitor& visit) {
    walk([&](const DocumentHeader& header, const DocumentPosition& position) {
      const CustomerFacts* facts = customers(text_rule::trimmed(header.contractor));
      // Contractors the lookup does not know are dropped, even when the wanted team is blank.
      if (facts != nullptr && text_rule::trimmed(facts->team) == team) visit(header, position);
    });
  };
}

// Lists each position as a row of its own, with nothing summed.
std::vector<ValidityRow> validityRows(const DocumentWalk& walk) {
  std::vector<ValidityRow> rows;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    // Issues are turned negative, so adding up the rows of an index gives its net movement: 10
    // received and 4 issued leave 6.
    const double quantity = isReceipt(position) ? position.quantity : -position.quantity;
    rows.push_back({position.key.warehouse, position.index, position.key.kind, position.key.sign,
                    position.key.number, header.contractor, position.operationKind, header.date,
                    position.validUntil, quantity});
  });
  sortBy(rows, [](const ValidityRow& r) { return std::vector<std::string>{r.warehouse, r.index}; });
  return rows;
}

// Gives one row per position with full document data; the order asked for affects only the final
// sort.
std::vector<PositionDetailRow> positionDetails(const DocumentWalk& walk, const ComputationOptions& options,
                                               const ProductLookup& products, PositionOrder order) {
  std::vector<PositionDetailRow> rows;
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    PositionDetailRow row;
    row.warehouse = position.key.warehouse;
    row.index = position.index;
    const ProductFacts* product = factsOf(products, position.index);
    row.name = joinedName(product);
    row.unit = product != nullptr ? product->unit : std::string();
    row.document = header.key.text();
    row.kind = header.key.kind;
    row.sign = header.key.sign;
    row.number = header.key.number;
    row.position = position.position;
    row.date = header.date;
    const std::string& kind = header.key.kind;
    // An MM shows the other side of the transfer as unit and warehouse joined by a dash. Kinds
    // outside both lists leave the contractor empty.
    if (kind == "MM")
      row.contractor = header.key.counterUnit + "-" + header.key.counterWarehouse;
    else if (kind == "PZ" || kind == "WZ" || kind == "ZW" || kind == "RW" || kind == "WD" || kind == "PW")
      row.contractor = header.contractor;
    row.invoice = header.invoice;
    row.receiver = header.receiver;
    row.remarks = header.remarks;
    row.errorLetter = position.errorLetter;
    row.price = position.price;
    row.sellingPrice = sellingLessDiscount(position);
    // The row carries both prices in any case; the option only decides which one values the
    // amounts.
    const double price = options.priceKind == PriceKind::Selling ? row.sellingPrice : position.price;
    row.amounts.add(isReceipt(position), position.quantity, valueOf(position.quantity, price, options));
    rows.push_back(std::move(row));
  });
  // The last order puts the documents of a warehouse together by kind, then by full document key.
  sortBy(rows, [order](const PositionDetailRow& r) {
    if (order == PositionOrder::ByWarehouseIndex) return std::vector<std::string>{r.warehouse, r.index};
    if (order == PositionOrder::ByIndexWarehouse) return std::vector<std::string>{r.index, r.warehouse};
    return std::vector<std::string>{r.warehouse, r.kind, r.document};
  });
  return rows;
}

// Sums turnover by month from firstMonth on, by document date or by posted month, and ends with a
// total row.
std::vector<MonthRow> monthRows(const DocumentWalk& walk, const ComputationOptions& options, bool calendar,
                                const std::string& firstMonth) {
  const std::optional<cards::WarehouseMonth> first = cards::readWarehouseMonth(firstMonth);
  // A first month that cannot be read gives an empty result without starting the walk.
  if (!first) return {};
  std::map<int, MonthRow> months;  // by year * 100 + month
  walk([&](const DocumentHeader& header, const DocumentPosition& position) {
    int month = 0;
    // By calendar, the document date decides, and later years are taken in too. Otherwise the
    // first four characters of the posted month decide, and only months 1 to 12 of the first
    // month's year pass.
    if (calendar) {
      if (!header.date.empty()) month = header.date.year() * 100 + header.date.month();
    } else if (const auto posted = cards::readWarehouseMonth(std::string_view(position.postedMonth).substr(0, 4));
               posted && posted->year == first->year && posted->month <= 12) {
      month = posted->ordinal();
    }
    // Zero marks a position whose month could not be determined; it is skipped along with those
    // before the first month.
    if (month == 0 || month < first->ordinal()) return;
    MonthRow& row = months[month];
    const bool receipt = isReceipt(position);
    row.amounts.add(receipt, position.quantity, valueOf(position.quantity, position.price, options));
    (receipt ? row.receiptSales : row.issueSales) +=
        valueOf(position.quantity, sellingLessDiscount(position), options);
  });
  std::vector<MonthRow> rows;
  // Without this return the loop below would dereference the ends of an empty map.
  if (months.empty()) return rows;
  MonthRow total{"Razem", {}, 0, 0};
  // Runs through the gaps as well, so months without movement appear with zeros. From 202311 to
  // 202402 it visits 202311, 202312, 202401 and 202402, as a plain increment would go to 202313.
  // The range begins at the first month with data, which may be later than firstMonth.
  for (int month = months.begin()->first; month <= months.rbegin()->first; month = followingMonth(month)) {
    MonthRow row = months.count(month) ? months[month] : MonthRow{};
    row.month = monthText(month);
    total.amounts.add(row.amounts);
    total.receiptSales += row.receiptSales;
    total.issueSales += row.issueSales;
    rows.push_back(row);
  }
  // The total goes in last, after each month has been added to it.
  rows.push_back(total);
  return rows;
}

}  // namespace gm::reports
