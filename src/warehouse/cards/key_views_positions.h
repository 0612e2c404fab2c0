// The document positions of a card (KLAFUN -3 approved, -13 archive, -23
// working; F4, Shift+F4, Ctrl+F4 on a product or stock card): the card's
// positions within the user's warehouses, with the header's contractor
// (or receiver), the receipts and issues totals and a filter (Enter): the
// posting month, the order by document date or by update date, a date
// range and the receiver in place of the contractor. F9 prints the list
// ("KL4W"); with the filter's month equal to the warehouse month and no
// date limit the printout carries the running balance from the month's
// opening stock - a date limit would leave out earlier positions of the
// month, so no balance is printed then.
//
// The rows are read once per view by one seek along the positions' index
// order; the list is a work table of the session's own name, so two
// workstations never share it. Needs the console; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct CardPosition {
  std::string warehouse, kind, sign, number;       // MAGAZYN, RODZDOK, PRZYROZ, NRDOK
  std::string counterUnit, counterWarehouse;       // WYR1, MAG1
  std::string postedMonth;                          // DATAKS, YYMM
  xbase::Date date, updated;                        // DATAD, DATA_AKT
  double price = 0, quantity = 0;                   // CENA, ILOSC
  std::string contractor, receiver, order;          // the header's OPIS, ODBIORCA, NRZLEC
};

struct PositionFilter {
  std::string month;      // YYMM, empty: every month
  bool byUpdate = false;  // order and limits by DATA_AKT instead of DATAD
  xbase::Date from, to;   // inclusive, empty: open
  bool receiver = false;  // the receiver of an issue in place of the contractor
};

struct PositionTotals {
  double receipts = 0, issues = 0;
};

// The positions the filter keeps, ordered by (month when given,) date,
// sign, kind and number.
std::vector<CardPosition> positionsInScope(std::vector<CardPosition> rows, const PositionFilter& filter);

// Receipts are the positions of sign "+", issues the others.
PositionTotals totalsOf(const std::vector<CardPosition>& rows);

// The balance after each row, from the opening stock; none unless the
// filter's month is the warehouse month and no date limits the rows.
std::optional<std::vector<double>> runningBalances(const std::vector<CardPosition>& rows, const PositionFilter& filter,
                                                   std::string_view warehouseMonth, double openingStock);

// The view over the product card (KC) or stock card (KM) the register
// stands on; `set` 'O' approved, 'A' archive, 'D' working.
void showCardPositions(char set);

// The layout hooks of the printout "KL4W".
void registerPositionViewFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
