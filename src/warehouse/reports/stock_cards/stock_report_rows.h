// One printed line of a stock-card report, as the work table "FEROB" +
// report key + variant holds it: the card (warehouse, index, product name
// lines, unit), its price and the stock figure with its value, and the
// report's further figures:
//   report 1 (stock per index)      figure 2 = VAT rate
//   reports 3 and 4 (limits)        figure 2 = minimum or maximum,
//                                   figure 3 = shortage or excess,
//                                   value 2  = its value at the price
//   report 8 (reservations)         figure 2 = reserved, 3 = free,
//                                   figure 4 = missing
//   report G (left from last year)  figure 2 = start-of-year stock
//   report 2 (no movement)          date = the last movement looked at
//   report 6 (price list)           price = net, figure 2 = gross price,
//                                   figure 3 = unit price, note 1 = its unit
//   report A (warehouse cards)      note 1 = location, note 2 = remarks
//   report A (product file)         note 1 = PKWiU, price = purchase price,
//                                   figure 2 = retail price, figure 3 = its
//                                   margin, figure 4 = wholesale price,
//                                   value 2 = its margin
//   report F (depreciation)         price = card price, figure 2 and value 2 =
//                                   a year's usage, value = stock value,
//                                   figures 3 to 5 = the stock one year's
//                                   usage covers, the second year's, the
//                                   rest, figure 6 = stock less the three,
//                                   value 3 = half the second year's value,
//                                   value 4 = the rest's value
//   report 1 (turnover, variant 4)  figures and values 2 to 4 = the month's
//                                   start, receipts and issues, 5 to 7 the
//                                   year's, quantity and value = the month's
//                                   end
//   report 1 (external, variant 5)  figures and values 2 to 4 = the month's
//                                   start, PZ receipts and WZ issues,
//                                   quantity and value = its end, note 1 =
//                                   the kind of goods
//   report B (PKWiU, variant 1)     index = PKWiU code, name = its
//                                   description, figure 2 and value 2 = the
//                                   year's issues
//   report Z (price changes)        note 1 = the change's note, price = old
//                                   price, value 2 = new price, figure 3 =
//                                   VAT rate
//   report 7 (month's turnover)     as report 1 variant 4; its positions as
//                                   lines of kind "P": date, note 1 = kind
//                                   and sign, document and position, price,
//                                   figure and value 3 = receipt, 4 = issue,
//                                   note 2 = the counterparty
//   report C (year's turnover)      the card with its price; its months as
//                                   lines "P": document = the month, figure
//                                   and value 2 = the month's start, 3 its
//                                   receipts, 4 its issues, quantity and
//                                   value = its end (the current month's);
//                                   its work table holds a card with its
//                                   months in one record (year_turnover_row.h)
//   report B (PKWiU, variant 2)     note 1 = PKWiU, note 2 = kind of goods,
//                                   figures and values 2 to 4 = start,
//                                   receipts, issues, quantity and value =
//                                   the end; documents as lines "P"
//   report D (rotation)             document, date = its date, figure 2 =
//                                   delivered, figure 3 = left of its lot,
//                                   quantity = card stock, date 2 = last
//                                   receipt, date 3 = last issue, note 1 =
//                                   the delivery's warehouse
// A line's kind: empty for the report's own line (which the totals sum),
// "P" a detail line under it (positions, months, documents), "H" a head
// line (its name printed as it is), "T" a group's total (its label in the
// name, printed under the line's summed columns, summed by no total).
// The layouts (stock_report_layouts.cpp) read it
// through current_row.h; `workTableFields` gives the table's structure.
#pragma once

#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"
#include "platform/xbase/value.h"

namespace gm::reports::stock_cards {

struct StockLineRow {
  std::string warehouse, index, name, secondName, unit;  // MAGAZYN, SWW, NAZWA, NAZWA1, JEDNMIARY
  double price = 0, quantity = 0, value = 0;             // CENA, ILOSC, WARTOSC
  double figure2 = 0, figure3 = 0, figure4 = 0, value2 = 0;  // ILOSC2, ILOSC3, ILOSC4, WARTOSC2
  double figure5 = 0, figure6 = 0, value3 = 0, value4 = 0;    // ILOSC5, ILOSC6, WARTOSC3, WARTOSC4
  double figure7 = 0, value5 = 0, value6 = 0, value7 = 0;     // ILOSC7, WARTOSC5, WARTOSC6, WARTOSC7
  std::string note1, note2;                                  // OPIS1, OPIS2
  xbase::Date date;                                          // DATA
  std::string kind, document, position;                      // RODZAJ, DOKUMENT, POZYCJA
  xbase::Date date2, date3;                                  // DATA2, DATA3
  friend bool operator==(const StockLineRow&, const StockLineRow&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName);
    f("JEDNMIARY", r.unit); f("CENA", r.price); f("ILOSC", r.quantity); f("WARTOSC", r.value);
    f("ILOSC2", r.figure2); f("ILOSC3", r.figure3); f("ILOSC4", r.figure4); f("WARTOSC2", r.value2);
    f("ILOSC5", r.figure5); f("ILOSC6", r.figure6); f("WARTOSC3", r.value3); f("WARTOSC4", r.value4);
    f("ILOSC7", r.figure7); f("WARTOSC5", r.value5); f("WARTOSC6", r.value6); f("WARTOSC7", r.value7);
    f("OPIS1", r.note1); f("OPIS2", r.note2); f("DATA", r.date);
    f("RODZAJ", r.kind); f("DOKUMENT", r.document); f("POZYCJA", r.position); f("DATA2", r.date2);
    f("DATA3", r.date3);
  }
};

// The work table's fields for the session's widths (index DL_S, warehouse
// DL_MG; amounts one decimal wider than the value field for the report).
std::vector<catalogue::FieldPattern> workTableFields(int indexWidth, int warehouseWidth);

}  // namespace gm::reports::stock_cards
