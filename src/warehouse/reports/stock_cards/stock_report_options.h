// The choices of a stock-card report: the report key and variant, the card
// table, the option form's values (ranges, masks, stock kind, zero stocks,
// reservations, minimum or maximum) and what they select.
//
// The values are kept typed and compared as values, never put into
// expression text, so what a user types is an ordinary character whatever
// it holds. Ranges are compared as the session compares texts (PL852
// collation, a bound over its trimmed length). On the product file the
// services (TOWAR "N") stay out whatever range is typed: the ranges add to
// the goods-only condition rather than replace it. The user's warehouse
// access list applies to warehouse cards; a product line on the product
// file sums only the warehouse cards the user may see.
//
// `describe` gives the filter block printed under every page header.
// Pure apart from fromSession(), which reads the report's session values.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/stock_cards/stock_figures.h"

namespace gm::reports::stock_cards {

struct StockReportOptions {
  char report = '1';   // WZEST
  char variant = '1';  // WWERS
  bool productFile = false;  // AKC "KC"
  TextRange warehouse;             // F_MAG_O, F_MAG_D (warehouse cards)
  TextRange index;                 // A_SWW1, A_SWW2
  std::string indexContains;       // A_SWWX
  std::string indexMask;           // MSWX: "?" stands for any character
  std::string unitOfMeasure;       // F_JEDN: equal when given
  std::string namePrefix;          // A_NAZWA1 (product file)
  std::string nameContains;        // A_NAZWA2 (product file)
  std::string kindMask;            // A_RODZT (product file): equal, or "?" for any character
  bool emptyCnCodeOnly = false;    // A_PUSTYCN (product file)
  bool byName = false;             // WSORT "2" (product file): lines by name, not by index
  std::string mainSupplier;        // A_GLDOST: only products of this supplier
  StockKind stockKind = StockKind::Current;  // report 1 variants 1 to 3
  bool zeroStocks = false;         // A_STAN0 "T"
  bool zeroReservations = true;    // report 8 on warehouse cards
  LimitCheck limitCheck = LimitCheck::BelowMinimum;  // reports 3 and 4
  int priceLevel = -1;             // CENAW: -1 the card price, else the level 0 (CENAZA) to 4 (CENAM)
  std::string priceName;           // the chosen price's name ("Kartotekowa" or MKCCENAn)
  bool grossPrice = false;         // the chosen level is a gross price (MKCPOBCn "T")
  int movement = 3;                // N_RUCH (report 2): 1 issues only, 2 receipts only, 3 both
  xbase::Date day;                 // E_DATA1: report 2's day (a movement before it counts as
                                   // none), report E's day
  int unitNumber = 1;              // L_JM (turnover on the product file): the unit 1, 2 or 3
  std::vector<int> groupLengths;   // report 5 variant 2: each level's prefix length, deepest last
  bool groupSeparators = false;    // report 5 variant 2 printed: rule rows around the level rows
  std::string priceCurrency;       // WALCENW: the currency of the cards' prices
  std::string reportCurrency;      // WALWYDR: the currency the report shows
  TextRange pkwiu;                 // A_KU1, A_KU2 (report B): PKWiU codes
  xbase::Date changeDay;           // DATADO: the day of the price changes (report Z), the
                                   // stock day (report B variant 2)
  xbase::Date skipBefore;          // DAT1 (report 2): a card last moved before it is left out
  std::string locationMask;        // F_LOK (report A on warehouse cards): "?" for any character
  double marginThreshold = 0;      // NMARZA (report A on the product file)
  int chosenMonth = 0;             // WYBR_MC (report 9) as YYYYMM
  bool totalsOnly = false;         // A_TPODS (report 9 printed): the totals without the lines
  bool leftMargin = false;         // A_MARGL (report 6 printed): a margin before the index,
                                   // no account column
  bool wholeName = true;           // A_NAZWA "2": the whole name, its second line under it
  bool byKind = false;             // WSORT "3" (product file, turnover): by kind of goods,
                                   // each kind's total after it
  bool remainder = true;           // L_RESZTA: another unit's remainder in the basic one
  // Report B variant 2: the archived turnover too, the grouping (1 by
  // index, 2 by kind of goods, 3 by PKWiU), each document listed (by
  // index), the documents counted (1 all, 2 PW only, 3 WZ only).
  bool archivedTurnover = false;   // A_ARCH
  int pkwiuGrouping = 1;           // A_GRUPB
  bool perDocument = false;        // A_DOKB 1
  int documentKinds = 1;           // A_RODZB
  // Report D: deliveries after DAT1, no movement from DAT2 to DAT3, only
  // deliveries still whole in stock, the slow lots of deliveries no longer
  // among the approved positions.
  xbase::Date deliveredAfter, quietFrom, quietTo;  // DAT1, DAT2, DAT3
  bool wholeDeliveriesOnly = false;  // A_DOST 1
  bool slowLots = false;             // A_ZALEG

  static StockReportOptions fromSession();

  // Whether the ranges select the card or product (zero stocks and report
  // conditions aside).
  bool inRanges(std::string_view warehouseCode, std::string_view indexCode, std::string_view unit) const;
  bool nameSelected(const cards::ProductCard& product) const;
  // Whether any range, text or unit of the form narrows the cards (the
  // masks with "?" aside).
  bool rangesSet() const;
  // Whether the kind of goods and the CN code select the product (product
  // file), and whether its supplier is the main one chosen.
  bool kindSelected(std::string_view kind, std::string_view cnCode) const;
  bool suppliedBy(std::string_view supplier) const;
  // The stock and turnover of the month and the year per card (report 1
  // variant 4, report 5 variant 4), per index over its warehouse cards
  // (report 5 variant 3) or of the whole card table (report 5 variant 1).
  bool turnoverSummary() const;
  bool summedPerIndex() const;
  bool summedWhole() const;
  bool indexGroups() const;  // report 5 variant 2
  // Reports 1 variants 3 to 5 in the second or third unit (the remainder
  // in the basic unit for variant 3).
  bool inOtherUnit() const;
  // Whether the report lists the warehouse card (its own figures).
  bool lists(const cards::StockCard& card) const;

  // Report 2: whether the last movements chosen lie before the day (or no
  // day is given) and not before the skip day (a card never moved is
  // kept), and the date the line shows.
  bool withoutMovement(xbase::Date lastIssue, xbase::Date lastReceipt) const;
  xbase::Date lastMovement(xbase::Date lastIssue, xbase::Date lastReceipt) const;
};

// Report 5 variant 2: the prefix length of each level of index groups from
// the lengths of MEMGRUPY ("2 4": 2, 4 and the whole index), at most six;
// `bad` for a length of 0 or beyond the index (the whole index instead).
struct GroupLevels {
  std::vector<int> lengths;
  bool bad = false;
};
GroupLevels groupLevels(std::string_view lengths, int indexWidth);

// A month "YYMM" as YYYYMM (the two-digit year by the warehouse month's
// century rule, cards/warehouse_month.h); 0 for no month.
int fullMonth(std::string_view yymm);

// Report 9: why the chosen month ("YYMM") is refused in the cards' month,
// or empty.
std::string chosenMonthRefusal(std::string_view chosen, std::string_view cardMonth);

// Report B variant 2: why the stock day is refused (a day before the
// year of the cards' month "YYMM"), or empty.
std::string stockDayRefusal(xbase::Date day, std::string_view cardMonth);

// 1 January of the stock cards' year (MKCMC "YYMM"; years 00-49 are
// 2000-2049).
xbase::Date cardYearStart();

// The price level of a price expression kept in CENAW: -1 for the card
// price ("cenaakt"), else 0 to 4 for "KC->cenaza" ... "KC->cenam".
int priceLevelOf(std::string_view expression);

// The filter block: "Waluta: " + currency, the ranges that are set, the
// zero-stock notes, closed by a line of "=" of the page width.
std::vector<std::string> describe(const StockReportOptions& options, const std::string& currencyName,
                                  int warehouseWidth, int pageWidth);

}  // namespace gm::reports::stock_cards
