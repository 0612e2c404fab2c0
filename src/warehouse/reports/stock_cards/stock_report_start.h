// The entry and the start and end hooks of the stock-card reports:
//   WYDKART(kind)  the report menu's "1 Kartoteka Magazynowa" ("KM") and
//                  "2 Kartoteka Produktów" ("KC"): the card tables opened
//                  (warehouse cards with MEMKM "T", the products kept to
//                  goods, the warehouses with MEMJO "T"), the output chooser
//                  on the chosen table; afterwards the work table closed
//                  (erased with MEMWYDR "T"), the report values released and
//                  the tables given back - whatever way the report ended.
//   STARTKA        the report menu, the variant menu and the option form
//                  (Esc in the variant menu or the form goes back to the
//                  report menu, Esc there cancels with TWYB "R"), then the
//                  run (stock_report_run.h).
//   KONWYDKA       the grand totals of a printed report.
// Needs the current console for the menus and the form. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::reports::stock_cards {

void registerStockReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::reports::stock_cards
