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
// The layouts (stock_report_print.cpp, stock_report_screen.cpp) read it
// through current_row.h; `workTableFields` gives the table's structure.
#pragma once

#include <string>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::reports::stock_cards {

struct StockLineRow {
  std::string warehouse, index, name, secondName, unit;  // MAGAZYN, SWW, NAZWA, NAZWA1, JEDNMIARY
  double price = 0, quantity = 0, value = 0;             // CENA, ILOSC, WARTOSC
  double figure2 = 0, figure3 = 0, figure4 = 0, value2 = 0;  // ILOSC2, ILOSC3, ILOSC4, WARTOSC2
  friend bool operator==(const StockLineRow&, const StockLineRow&) = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NAZWA", r.name); f("NAZWA1", r.secondName);
    f("JEDNMIARY", r.unit); f("CENA", r.price); f("ILOSC", r.quantity); f("WARTOSC", r.value);
    f("ILOSC2", r.figure2); f("ILOSC3", r.figure3); f("ILOSC4", r.figure4); f("WARTOSC2", r.value2);
  }
};

// The work table's fields for the session's widths (index DL_S, warehouse
// DL_MG; amounts one decimal wider than the value field for the report).
std::vector<catalogue::FieldPattern> workTableFields(int indexWidth, int warehouseWidth);

}  // namespace gm::reports::stock_cards
