// The warehouse cards as the stock-card reports read them: a report that
// looks at no more of a card than its stock figures (or those and the
// year's start, or all the year's figures) has those alone decoded, the
// others every field a report reads. What a report reads follows the computation (stock_report_computation.cpp: the card's
// line, the report's conditions on the card and the product sums; the
// figures of stock_figures.h): the card's warehouse, index, unit, stock,
// value and price always, the month's and the year's turnover, the
// reservations, the limits, the last movement days and the location only
// for the reports and stock kinds that use them.
//
// The product cards likewise: the product file's reports and the price
// protocol read every field a report reads (ReportedProduct); the
// warehouse-card reports the product's index, names, unit and supplier,
// and only for the reports that use them its VAT rate and further units,
// price levels, unit price or PKWiU code and kind of goods.
//
// Called by the report run; the test of the fields compares every
// report's lines from cards read so with those from whole cards. One
// thread.
#pragma once

#include <string_view>
#include <vector>

#include "platform/table/table.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"

namespace gm::reports::stock_cards {

// The product fields any report reads.
struct ReportedProduct {
  ProductEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    auto& p = r.card.card;
    f("SWW", p.index); f("NAZWA", p.name); f("NAZWA1", p.secondName); f("TOWAR", p.goods);
    f("JEDNMIARY", p.unitOfMeasure); f("K_VAT", p.vatCode); f("STANAKT", p.stock); f("CENAAKT", p.price);
    f("STANM_IL", p.month.opening); f("PRZYM_IL", p.month.receipts); f("ROZM_IL", p.month.issues);
    f("STANR_IL", p.year.opening); f("PRZYR_IL", p.year.receipts); f("ROZR_IL", p.year.issues);
    f("CENAZA", p.levels[0]); f("CENAHB", p.levels[1]); f("CENAH", p.levels[2]); f("CENAD", p.levels[3]);
    f("CENAM", p.levels[4]); f("DATAPRZY", p.lastReceipt); f("DATAROZ", p.lastIssue);
    f("SWW_KU", r.card.pkwiu); f("DOSTAWCA", r.card.supplier); f("RODZT", r.card.kind); f("KODCN", r.card.cnCode);
    f("JEDNMIARY2", r.card.unit2); f("JEDNMIARY3", r.card.unit3); f("PRZEL_JM2", r.card.factor2);
    f("PRZEL_JM3", r.card.factor3); f("CENAJP", r.card.unitPrice); f("SKROTJP", r.card.unitPriceOf);
    f("STANMIN", r.card.minimum); f("STANMAX", r.card.maximum); f("KCKONTO4", p.classFourAccount);
  }
};

// The names of the card fields the report reads.
std::vector<std::string_view> stockCardFieldsRead(const StockReportOptions& options);

// Every card of the table in record order, deleted ones left out: with
// `options` whose report reads no more than the stock figures (warehouse,
// index, unit, stock, value, price), or those and the year's start or
// figures, those alone decoded; else every field any report reads.
RecordWalk<StockCardEntry> stockCardsOf(table::Table* table, const StockReportOptions* options);

// The names of the product fields the report reads.
std::vector<std::string_view> productFieldsRead(const StockReportOptions& options);

// Every product card of the table in record order, deleted ones left
// out, with the fields the report of `options` reads decoded (all of
// ReportedProduct's for no options).
RecordWalk<ProductEntry> productsOf(table::Table* table, const StockReportOptions* options);

}  // namespace gm::reports::stock_cards
