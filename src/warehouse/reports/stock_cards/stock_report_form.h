// The option form of the stock-card reports (OKGRW): a framed form from
// row 4, as deep as the fields the report shows - the month of report 9,
// the warehouse range (warehouse cards), the index range, fragment and
// mask, the location mask (report A on warehouse cards), the PKWiU range
// (report B), the unit of measure, the empty CN code box, the name prefix
// and fragment and the kind of goods (product file), the order, the price
// kind drop-down (reports 1 and 6: the card price and each price level
// switched on), the stock kind drop-down (report 1), the margin threshold
// (report A on the product file to the printer), the main supplier (some
// printed reports), the zero-stock box, for report 8 on warehouse cards to
// the printer the zero-reservation box, and for report 2 the skip day
// "pomiń przed". The first warehouse is copied into an empty second one and
// a user below rights level 2 must give it ("Wybierz magazyn"); an upper
// index below the lower is refused with the range message; an empty upper
// index takes the lower. Report Z has no form.
//
// Before it, as their variant step, reports 2, E and Z ask their day in a
// box: report 2 "Od dnia:" with the movements sought (radio buttons),
// report E "na dzień:", report Z "Dnia:".
//
// The values go to the session (stock_report_options.h reads them). False
// on Esc. Needs the current console. One thread.
#pragma once

#include "warehouse/reports/stock_cards/stock_report_menu.h"

namespace gm::console {
class Console;
}

namespace gm::reports::stock_cards {

bool readReportDay(console::Console& console, char report);
bool readOptionForm(console::Console& console, char report, char variant, const MenuSetting& setting);

}  // namespace gm::reports::stock_cards
