// The computation of a stock-card report apart from its layout: from the
// cards that pass the options to the sorted lines of the work table.
//
// Warehouse-card reports give one line per card, by warehouse and index
// (the stock per warehouse one line per warehouse); product-file reports
// one line per product, by index, its figures summed over the product's
// warehouse cards the user may see (the product card's own quantities
// where no warehouse cards are kept). The price is the card price or the
// product's price level chosen: the current kind prices the stock at it,
// the other kinds with the card price take the cards' own values and print
// value / quantity as the price (0 for no stock).
//
// The stock on a day (report E) starts from the start-of-year stock: for a
// day in the year the movements from 1 January to the day are added; for a
// day before the year those after the day and before 1 January are taken
// back, each by its own sign (a taken-back issue raises the stock). Every
// position counts the same on both card tables, 1 January included. The
// stock at the end of a chosen month (report 9) starts from the start of
// the cards' month and takes back the positions posted after the chosen
// month; those posted in it are its receipts and issues.
//
// The PKWiU report (report B variant 1) sums the stock and its value per
// PKWiU code (per warehouse and code on the warehouse cards) over the
// cards whose product has a code within the range; on the product file
// also the year's issues, priced at the card price.
//
// The price protocol (report Z) lists the day's retail price changes in
// the order they were noted, each with its product's name, unit and VAT
// rate.
//
// The external turnover (report 1 variant 5, product file) starts from the
// start of the cards' month priced at the chosen price and adds the month's
// receipts on PZ and issues on WZ at their own prices.
//
// Depreciation (report F) measures each card's stock against the issues of
// the last 365 days: what one year's usage covers keeps its whole value,
// what a second year's would cover half of it, the rest none.
//
// The walks hand the records over one by one, so the whole table is never
// held. Pure.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/reports/stock_cards/stock_report_options.h"
#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

// A warehouse card with the further fields the reports print.
struct StockCardEntry {
  cards::StockCard card;
  std::string remarks;  // UWAGI
};

// A product card with the further fields the reports print.
struct ProductEntry {
  cards::ProductCard card;
  std::string pkwiu;         // SWW_KU
  std::string supplier;      // DOSTAWCA
  std::string kind;          // RODZT: the kind of goods
  std::string cnCode;        // KODCN
  // the second and third unit and how many of the basic unit each holds
  std::string unit2, unit3;  // JEDNMIARY2, JEDNMIARY3
  double factor2 = 0, factor3 = 0;  // PRZEL_JM2, PRZEL_JM3
  double unitPrice = 0;      // CENAJP: the price of the unit the price list names
  std::string unitPriceOf;   // SKROTJP
  double minimum = 0, maximum = 0;  // STANMIN, STANMAX
};

// What an approved or archived position did to its card's stock: a
// receipt adds, an issue takes away (reports 9 and E). The turnover
// reports (7, B, C, D) list the document too.
struct StockMovement {
  std::string warehouse, index;
  std::string kind;                // the document kind, "PZ", "WZ" ...
  xbase::Date date;
  int postedMonth = 0;             // DATAKS as YYYYMM
  double quantity = 0, value = 0;  // signed
  bool receipt = false;            // the sign "+"
  std::string number, position;    // NRDOK, POZYCJA (without blanks either side)
  double price = 0;                // CENA
  std::string lot;                 // NRKOL
  std::string counterparty;        // a transfer's other side, else the header's OPIS
};

// A change of a product's retail price noted in the change register
// (report Z): the product, the note the change carries, the prices before
// and after.
struct PriceChange {
  std::string index;  // SYMBOL
  std::string info;   // INFO
  double before = 0, after = 0;
};

template <class Record>
using RecordWalk = std::function<void(const std::function<void(const Record&)>&)>;

struct ComputationInputs {
  RecordWalk<ProductEntry> products;
  RecordWalk<StockCardEntry> stockCards;  // empty: no warehouse cards are kept
  std::size_t stockCardCount = 0;         // how many records the walk may hand over (0: not known)
  std::function<bool(std::string_view warehouse)> admits;  // empty: every warehouse
  std::function<double(std::string_view vatCode)> vatRate;  // empty: 0
  int valueDecimals = 2;     // A_ROU
  int positionDecimals = 2;  // A_ROU2: the value of a position, a price worked out
  // Reports 9 and E: the movements of the current and the archived
  // positions, the first day of the stock cards' year and their month
  // (MKCMC as YYYYMM).
  RecordWalk<StockMovement> movements;
  xbase::Date yearStart;
  int cardMonth = 0;
  // Report F: the first day of the year of usage (today less 365 days);
  // the movements are then the approved positions alone.
  xbase::Date usageFrom;
  // Report B: the description of a PKWiU code (empty: none).
  std::function<std::string(std::string_view code)> pkwiuDescription;
  // Report Z: the retail price changes of the day, in the order noted.
  RecordWalk<PriceChange> priceChanges;
  // Report D: the delivery lots of the warehouse cards.
  RecordWalk<cards::Lot> lots;
  // Report 7: a warehouse's name (empty: none).
  std::function<std::string(std::string_view warehouse)> warehouseName;
};

// The money of a line (prices and values; not quantities or per-cents)
// multiplied by the rate of the report currency to the price currency,
// each to 2 decimals. The positions of report 7 at the card price are in
// the home currency of their document's date: `positionRate` gives its
// rate for the date (none: `rate`).
void convertMoney(StockLineRow& line, const StockReportOptions& options, double rate,
                  const std::function<double(xbase::Date)>& positionRate = {});

// Whether report 7 shows its positions at their own prices, in the home
// currency of their document's date.
bool positionsAtOwnPrice(const StockReportOptions& options);

// Whether the report reads the movements of the positions (E, 9, F, 7, B
// variant 2, C, D, the external turnover), whether the archived ones too
// (E, 9, C, B variant 2 when asked), and whether the headers' counterparty
// (7).
bool readsMovements(const StockReportOptions& options);
bool readsArchivedMovements(const StockReportOptions& options);
bool readsCounterparties(const StockReportOptions& options);

// The lines of the report handed over in their order as they are made, so
// that the lines listed under the cards are never held all at once; the
// receiver may change a line and take it.
using LineSink = std::function<void(StockLineRow&)>;
void computeLines(const StockReportOptions& options, const ComputationInputs& inputs, const LineSink& emit);

// Report 6: the net and the gross price of a price that is one of them.
struct NetAndGross {
  double net = 0, gross = 0;
  friend bool operator==(const NetAndGross&, const NetAndGross&) = default;
};
NetAndGross netAndGross(double price, bool gross, double vatRate);

// Report A on the product file: the margin of a selling price over the
// purchase price, in percent of the selling price (0 for no price).
double marginPercent(double sellingPrice, double purchasePrice);

}  // namespace gm::reports::stock_cards
