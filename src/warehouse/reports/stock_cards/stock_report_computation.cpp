#include "warehouse/reports/stock_cards/stock_report_computation.h"

#include <algorithm>
#include <unordered_map>

#include "platform/codepage/pl852.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::reports::stock_cards {

namespace {

using ProductMap = std::unordered_map<std::string, cards::ProductCard>;

ProductMap selectedProducts(const StockReportOptions& o, const ComputationInputs& in) {
  ProductMap products;
  in.products([&](const cards::ProductCard& p) {
    if (o.productFile && (!o.nameSelected(p) || !o.inRanges({}, p.index, p.unitOfMeasure))) return;
    products.emplace(p.index, p);
  });
  return products;
}

double priceOf(const StockFigure& figure, StockKind kind, double cardPrice) {
  if (kind == StockKind::Current) return cardPrice;
  return figure.quantity == 0 ? 0 : xbase::roundHalfAway(figure.value / figure.quantity, 2);
}

StockLineRow lineOf(std::string warehouse, std::string index, const cards::ProductCard* product) {
  StockLineRow row;
  row.warehouse = std::move(warehouse);
  row.index = std::move(index);
  if (product != nullptr) {
    row.name = product->name;
    row.secondName = product->secondName;
    row.unit = product->unitOfMeasure;
  }
  return row;
}

// The figures of one warehouse card's line.
void fillCardLine(const StockReportOptions& o, const ComputationInputs& in, const cards::StockCard& card,
                  const cards::ProductCard* product, StockLineRow& row) {
  const std::optional<double> atPrice =
      o.stockKind == StockKind::Current ? std::optional<double>(card.price) : std::nullopt;
  const StockFigure figure = stockOfKind(card, o.report == '1' ? o.stockKind : StockKind::Current,
                                         o.report == '1' ? atPrice : std::nullopt, in.valueDecimals);
  row.price = o.report == '1' ? priceOf(figure, o.stockKind, card.price) : card.price;
  row.quantity = figure.quantity;
  row.value = figure.value;
  switch (o.report) {
    case '1': row.figure2 = product != nullptr && in.vatRate ? in.vatRate(product->vatCode) : 0; break;
    case '3': case '4': {
      const LimitFigures limit = limitFigures(card, o.limitCheck);
      row.quantity = limit.stock;
      row.value = xbase::roundHalfAway(limit.stock * card.price, in.valueDecimals);
      row.figure2 = limit.limit;
      row.figure3 = limit.difference;
      row.value2 = xbase::roundHalfAway(limit.difference * card.price, in.valueDecimals);
      break;
    }
    case '8': {
      const ReservationFigures r = reservationFigures(card.stock, cards::reservedForDisplay(card.reserved));
      row.figure2 = r.reserved;
      row.figure3 = r.free;
      row.figure4 = r.missing;
      break;
    }
    case 'G':
      row.quantity = leftFromLastYear(card.year);
      row.figure2 = card.year.openingQuantity;
      break;
    default: break;
  }
}

std::vector<StockLineRow> warehouseLines(const StockReportOptions& o, const ComputationInputs& in,
                                         const ProductMap& products) {
  std::vector<StockLineRow> rows;
  in.stockCards([&](const cards::StockCard& card) {
    if (in.admits && !in.admits(card.warehouse)) return;
    const auto found = products.find(card.index);
    const cards::ProductCard* product = found == products.end() ? nullptr : &found->second;
    if (!o.inRanges(card.warehouse, card.index, product != nullptr ? product->unitOfMeasure : card.unitOfMeasure) ||
        !o.lists(card))
      return;
    StockLineRow row = lineOf(card.warehouse, card.index, product);
    fillCardLine(o, in, card, product, row);
    rows.push_back(std::move(row));
  });
  return rows;
}

// A product's line: its warehouse cards summed as one card.
struct ProductSums {
  double stock = 0, reserved = 0;
  StockFigure kind;
};

std::vector<StockLineRow> productLines(const StockReportOptions& o, const ComputationInputs& in,
                                       const ProductMap& products) {
  std::unordered_map<std::string, ProductSums> sums;
  if (in.stockCards) {
    in.stockCards([&](const cards::StockCard& c) {
      if (!products.contains(c.index) || (in.admits && !in.admits(c.warehouse))) return;
      ProductSums& s = sums[c.index];
      const StockFigure f = stockOfKind(c, o.stockKind, std::nullopt, in.valueDecimals);
      s.kind.quantity += f.quantity;
      s.kind.value += f.value;
      s.stock += c.stock;
      s.reserved += cards::reservedForDisplay(c.reserved);
    });
  }
  std::vector<StockLineRow> rows;
  for (const auto& [index, product] : products) {
    const auto found = sums.find(index);
    ProductSums s = found != sums.end() ? found->second : ProductSums{};
    if (!in.stockCards) {
      s.stock = product.stock;
      s.kind.quantity = productStockOfKind(product, o.stockKind);
    }
    if (!o.zeroStocks && (o.report == '1' ? s.kind.quantity : s.stock) == 0) continue;
    StockLineRow row = lineOf({}, index, &product);
    if (o.report == '8') {
      const ReservationFigures r = reservationFigures(s.stock, s.reserved);
      if (!o.zeroReservations && r.reserved == 0) continue;
      row.price = product.price;
      row.quantity = s.stock;
      row.figure2 = r.reserved;
      row.figure3 = r.free;
      row.figure4 = r.missing;
    } else {
      const bool current = o.stockKind == StockKind::Current || !in.stockCards;
      row.quantity = s.kind.quantity;
      row.value = current ? xbase::roundHalfAway(product.price * s.kind.quantity, in.valueDecimals) : s.kind.value;
      row.price = current ? product.price : priceOf(s.kind, o.stockKind, product.price);
      row.figure2 = in.vatRate ? in.vatRate(product.vatCode) : 0;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool byWarehouseAndIndex(const StockLineRow& a, const StockLineRow& b) {
  if (a.warehouse != b.warehouse) return codepage::compare(a.warehouse, b.warehouse) < 0;
  return codepage::compare(a.index, b.index) < 0;
}

}  // namespace

bool reportComputed(char report, char variant, bool productFile) {
  switch (report) {
    case '1': return variant == '3';
    case '8': return true;
    case '3': case '4': case 'G': return !productFile;
    default: return false;
  }
}

std::vector<StockLineRow> computeLines(const StockReportOptions& o, const ComputationInputs& in) {
  const ProductMap products = selectedProducts(o, in);
  std::vector<StockLineRow> rows = o.productFile ? productLines(o, in, products) : warehouseLines(o, in, products);
  std::sort(rows.begin(), rows.end(), byWarehouseAndIndex);
  return rows;
}

}  // namespace gm::reports::stock_cards
