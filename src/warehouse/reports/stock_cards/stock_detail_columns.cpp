// The columns of the turnover reports that list lines under their cards
// (7, B variant 2, C, D), of the stock per index printed in another unit
// and of the stock per index on the screen.
#include <algorithm>

#include "platform/codepage/unicode.h"
#include "warehouse/reports/stock_cards/stock_report_columns.h"

namespace gm::reports::stock_cards {

namespace {

// Turns a UTF-8 literal into code page 852, where a Polish letter is one byte. Any head with such
// letters goes through here; plain ASCII heads can skip it.
std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// A quantity and a value under their heads, "Ilość" and "Wartość" under
// those.
struct Pair {
  // The two heads stand over neighbouring columns, so one phrase may be split between them: "STAN"
  // over the quantity and "POCZĄTKOWY" over the value read across as one title.
  std::string quantityHead, valueHead;
  Figure quantity, value;
};

// What all the pairs of one call share. A caller names only what differs; the members it leaves
// out keep these defaults, so the pairs land on row 0 with heads and without totals.
struct PairSetting {
  int row = 0;
  bool sumQuantities = false, sumValues = false, blankZero = false, heads = true;
};

// Appends two columns per pair, the quantity first, in the order of the list. With heads off both
// the head and the sub-head stay empty, for lines printed under columns that already carry them.
void addPairs(const ColumnSetting& s, const std::vector<Pair>& pairs, const PairSetting& p,
              std::vector<ReportColumn>& columns) {
  for (const Pair& pair : pairs) {
    ReportColumn quantity = amountColumn(p.heads ? pair.quantityHead : std::string(), s.pictures.quantityWidth,
                                         pair.quantity, Picture::Quantity, p.sumQuantities);
    ReportColumn value = amountColumn(p.heads ? pair.valueHead : std::string(), s.pictures.valueWidth, pair.value,
                                      Picture::Value, p.sumValues);
    if (p.heads) {
      quantity.subHead = pl("Ilość");
      value.subHead = pl("Wartość");
    }
    // Goes over pointers so that the settings reach the two columns themselves before each is
    // copied into the list.
    for (ReportColumn* column : {&quantity, &value}) {
      column->row = p.row;
      column->blankZero = p.blankZero;
      columns.push_back(*column);
    }
  }
}

// The start, receipts, issues and end of a period.
std::vector<Pair> periodPairs() {
  // Figure2 to Figure4 have no fixed meaning: here they are the start, the receipts and the
  // issues, while other reports put other figures into the same fields. A change here must match
  // what the computation stores for reports 7 and C.
  return {{"STAN", pl("POCZĄTKOWY"), Figure::Figure2, Figure::Value2},
          {"PRZYCHODY", "", Figure::Figure3, Figure::Value3},
          {"ROZCHODY", "", Figure::Figure4, Figure::Value4},
          {"STAN", pl("KOŃCOWY M-CA"), Figure::Quantity, Figure::Value}};
}

// Puts the column right behind the index, or at the end when the list has no index column. The
// insertion moves the later columns, so iterators into the list taken before the call can't be
// used after it.
void insertAfterIndex(std::vector<ReportColumn>& columns, const ReportColumn& column) {
  const auto index =
      std::find_if(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.cell == Cell::Index; });
  columns.insert(index == columns.end() ? columns.end() : index + 1, column);
}

// Like the two helpers below, takes the column by value and returns the changed copy, so that
// calls can be nested inside one push_back.
ReportColumn withSubHead(ReportColumn column, const std::string& subHead) {
  column.subHead = subHead;
  return column;
}

ReportColumn withBlankZero(ReportColumn column) {
  column.blankZero = true;
  return column;
}

ReportColumn onRow(ReportColumn column, int row) {
  column.row = row;
  return column;
}

// Report B variant 2: the stock at the start of the month, the receipts,
// the issues and the stock on the day.
std::vector<Pair> pkwiuPairs() {
  return {{"Stan Pocz.", "m-ca", Figure::Figure2, Figure::Value2},
          {"Przychody", "", Figure::Figure3, Figure::Value3},
          {"Rozchody", "", Figure::Figure4, Figure::Value4},
          {"Stan", "aktualny", Figure::Quantity, Figure::Value}};
}

// The kind of the stock's value, under "Wartość" on the screen.
std::string valueKindHead(StockKind kind) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a stock kind is added; a value outside the enumeration gets an empty sub-head.
  switch (kind) {
    case StockKind::Current: return "aktualna";
    case StockKind::MonthEnd: return pl("z końca m-ca");
    case StockKind::MonthStart: return pl("początkowa m-ca");
    case StockKind::YearStart: return pl("początkowa roku");
    case StockKind::ForSale: return pl("do sprzedaży");
  }
  return {};
}

}  // namespace

// Adds to the card's own columns, which the caller has already begun: reports 7 and C look for the
// index column among them to place the unit. Reports other than these four leave the list as it
// was.
void addCardTurnoverColumns(const StockReportOptions& o, const ColumnSetting& s, std::vector<ReportColumn>& columns) {
  switch (o.report) {
    case '7': {
      insertAfterIndex(columns, textColumn("J.M.", 6, Cell::Unit));
      ReportColumn price = amountColumn("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price);
      price.blankZero = true;
      columns.push_back(price);
      // An empty column that indents the second row, so the period's figures start 8 characters in
      // under the card. Only the values are totalled, not the quantities.
      columns.push_back(onRow(textColumn("", 8, Cell::Blank), 1));
      addPairs(s, periodPairs(), {.row = 1, .sumValues = true}, columns);
      break;
    }
    case 'C':
      insertAfterIndex(columns, textColumn("J.M.", 6, Cell::Unit));
      columns.push_back(amountColumn("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price));
      break;
    case 'D':
      // The screen shows just the delivered quantity and the stock on the card; the break leaves
      // the whole switch, so none of the printed columns below are added.
      if (s.screen) {
        columns.push_back(amountColumn("Il.dostawy", s.pictures.quantityWidth, Figure::Figure2, Picture::Quantity));
        columns.push_back(amountColumn("Il.w Kartot.", s.pictures.quantityWidth, Figure::Quantity, Picture::Quantity));
        break;
      }
      // From here on everything goes on row 1, under the card. Widths given as a maximum keep room
      // for the head: "Mag." needs 4 characters and "Il.z dok.dostawy" 16, so with a quantity
      // width of 12 that column is still 16 wide.
      columns.push_back(onRow(textColumn("*", 1, Cell::Note2), 1));
      columns.push_back(onRow(textColumn("Dokument", 16, Cell::Document), 1));
      // the warehouse the delivery came into (MAGDK)
      columns.push_back(onRow(textColumn("Mag.", std::max(4, s.warehouseWidth), Cell::CodeInNote1), 1));
      columns.push_back(onRow(textColumn("Dat.Dok.", 8, Cell::Date), 1));
      // a slow lot's delivered quantity is not known
      columns.push_back(onRow(withBlankZero(amountColumn("Il.z dok.dostawy", std::max(16, s.pictures.quantityWidth),
                                                         Figure::Figure2, Picture::Quantity)), 1));
      columns.push_back(onRow(amountColumn(pl("Il.pozostała"), s.pictures.quantityWidth, Figure::Figure3,
                                           Picture::Quantity), 1));
      columns.push_back(onRow(amountColumn("Stan aktualny", s.pictures.quantityWidth, Figure::Quantity,
                                           Picture::Quantity), 1));
      // One head over two date columns: "Data ostat." stands over the last receipt and the empty
      // head beside it over the last issue, told apart by their sub-heads.
      columns.push_back(onRow(withSubHead(textColumn("Data ostat.", 11, Cell::Date2), " przych."), 1));
      columns.push_back(onRow(withSubHead(textColumn("", 8, Cell::Date3), "  rozch."), 1));
      break;
    case 'B': {
      // by index the card on a row of its own, its figures under it
      const int figures = o.pkwiuGrouping == 1 ? 1 : 0;
      // The document column is added even when no documents are listed, only without its head, so
      // the figures on row 1 keep their place. Its width of 20 must equal that of the document
      // column in detailColumns.
      if (o.pkwiuGrouping == 1) {
        columns.push_back(textColumn("Rodz.towaru", 11, Cell::Note2));
        columns.push_back(onRow(textColumn(o.perDocument ? "  Dokument" : "", 20, Cell::Document), 1));
      }
      if (o.pkwiuGrouping == 2) columns.push_back(textColumn("Rodzaj towaru", 13, Cell::Note2));
      if (o.pkwiuGrouping == 3) columns.push_back(textColumn("PKWiU", 14, Cell::Note1));
      addPairs(s, pkwiuPairs(), {.row = figures, .sumQuantities = true, .sumValues = true}, columns);
      break;
    }
    default: break;
  }
}

// The columns of the lines listed under a card, built as a list of their own. It comes back empty
// for report D, for report B without documents and for the reports that have no such lines.
std::vector<ReportColumn> detailColumns(const StockReportOptions& o, const ColumnSetting& s) {
  std::vector<ReportColumn> columns;
  switch (o.report) {
    case '7':
      // A product's positions can come from several warehouses, so each line names its own.
      if (o.productFile) columns.push_back(textColumn("Mag.", s.warehouseWidth, Cell::Warehouse));
      columns.push_back(textColumn("Dat.dok.", 8, Cell::Date));
      columns.push_back(textColumn("RD", 3, Cell::Note1));
      columns.push_back(textColumn("Nr dok.", 10, Cell::Document));
      columns.push_back(textColumn("Poz.", 4, Cell::Position));
      columns.push_back(amountColumn("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price));
      // Zeros are left blank, so a position that only receives shows nothing under the issues, and
      // the other way round.
      addPairs(s, {{pl("Przychód"), "", Figure::Figure3, Figure::Value3}, {pl("Rozchód"), "", Figure::Figure4, Figure::Value4}},
               {.blankZero = true}, columns);
      columns.push_back(textColumn("Kontrahent", 30, Cell::Note2));
      break;
    case 'C':
      if (s.screen) {  // the values alone
        columns.push_back(textColumn("M-c  ", 5, Cell::Document));
        // Matched to periodPairs by position: start, receipts, issues, end. The loop below runs
        // over the pairs, so a pair added there needs a head here, or the index runs past this
        // array.
        const std::string heads[] = {"Wart.pocz.", "Przychody", "Rozchody", pl("Wart.końc.")};
        const std::vector<Pair> pairs = periodPairs();
        for (std::size_t i = 0; i < pairs.size(); ++i)
          columns.push_back(amountColumn(heads[i], s.pictures.valueWidth, pairs[i].value, Picture::Value));
        for (ReportColumn& column : columns) column.blankZero = true;
        break;
      }
      columns.push_back(textColumn("mc", 8, Cell::Document));
      addPairs(s, periodPairs(), {.blankZero = true}, columns);
      break;
    case 'B':
      if (!o.perDocument) break;
      // The same width and the same pairs as on the card's row 1 in addCardTurnoverColumns, so a
      // document's figures fall under the card's. The heads are off because the card's columns
      // already print them.
      columns.push_back(textColumn("", 20, Cell::Document));
      addPairs(s, pkwiuPairs(), {.blankZero = true, .heads = false}, columns);
      break;
    default: break;
  }
  return columns;
}

// On the screen a card takes two rows: its figures first - the price, the
// unit, the stock and its value; in another unit the stock in whole units
// of the unit named under "JM2" (or "JM3") and the remainder in the basic
// unit under "Reszta"/"JM1" (the value without the remainder) - and its
// name under them, after its warehouse on the warehouse cards.
void addStockPerIndexScreenColumns(const StockReportOptions& o, const ColumnSetting& s,
                                   std::vector<ReportColumn>& columns) {
  // The name is copied before it is erased, since erasing invalidates the iterator, and is added
  // again last on row 1. If the list has no name column, a new one takes its place.
  const auto name = std::find_if(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.cell == Cell::Name; });
  ReportColumn nameColumn = name == columns.end() ? textColumn("Nazwa", s.nameWidth, Cell::Name) : *name;
  if (name != columns.end()) columns.erase(name);
  columns.push_back(amountColumn("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price));
  const bool otherUnit = o.inOtherUnit();
  if (otherUnit) columns.push_back(textColumn(o.unitNumber == 2 ? "JM2" : "JM3", 6, Cell::Note1));
  else columns.push_back(textColumn("J.M.", 6, Cell::Unit));
  columns.push_back(amountColumn(pl("Ilość"), s.pictures.quantityWidth, otherUnit ? Figure::Figure3 : Figure::Quantity,
                                 Picture::Quantity, true));
  // The remainder and the value share one place: the value is shown in the basic unit, or in
  // another unit when no remainder is asked for.
  if (otherUnit && o.remainder)
    columns.push_back(withSubHead(amountColumn("Reszta", s.pictures.quantityWidth, Figure::Figure4, Picture::Quantity, true), "JM1"));
  else {
    const std::string kind = valueKindHead(o.stockKind);
    // The sub-head can be wider than the value. It is already in code page 852, so its size in
    // bytes is its length in characters: "początkowa roku" is 15, and a value width of 12 grows to
    // 15.
    const int width = std::max(s.pictures.valueWidth, static_cast<int>(kind.size()));
    columns.push_back(withSubHead(amountColumn(pl("Wartość"), width, Figure::Value, Picture::Value, true), kind));
  }
  // As wide as the index above it, so the name starts in line with the column after the index. The
  // product file has no warehouse to show and keeps the space blank.
  columns.push_back(onRow(textColumn("", s.indexWidth, o.productFile ? Cell::Blank : Cell::Warehouse), 1));
  columns.push_back(onRow(nameColumn, 1));
}

// The printed counterpart of the screen columns above: all of it goes on row 1, and the price,
// value and VAT rate stay whether or not the remainder is printed.
void addOtherUnitColumns(const StockReportOptions& o, const ColumnSetting& s, std::vector<ReportColumn>& columns) {
  const std::string unit = o.unitNumber == 2 ? "JM2" : "JM3";
  // Indents the row past the index, by at least 8: an index width of 15 gives 21, a width of 1
  // gives 8.
  columns.push_back(onRow(textColumn("", std::max(8, s.indexWidth + 6), Cell::Blank), 1));
  columns.push_back(onRow(amountColumn(pl("Ilość w ") + unit, s.pictures.quantityWidth, Figure::Figure3,
                                       Picture::Quantity, true), 1));
  columns.push_back(onRow(textColumn("", 6, Cell::Note1), 1));
  if (o.remainder) {
    columns.push_back(onRow(amountColumn("Reszta w JM1", s.pictures.quantityWidth, Figure::Figure4, Picture::Quantity,
                                         true), 1));
    columns.push_back(onRow(textColumn("", 6, Cell::Unit), 1));
  }
  columns.push_back(onRow(amountColumn("Cena", s.pictures.priceWidth, Figure::Price, Picture::Price), 1));
  columns.push_back(onRow(amountColumn(pl("Wartość"), s.pictures.valueWidth, Figure::Value, Picture::Value, true), 1));
  // Figure2 carries the VAT rate here, not a starting quantity as in the turnover reports.
  columns.push_back(onRow(amountColumn("%VAT", 6, Figure::Figure2, Picture::Rate), 1));
}

}  // namespace gm::reports::stock_cards
