// The layouts of the stock-card reports, registered by name with the suffix
// KA: WGLOKA (page width and titles), WNAGKA (page header, filter block and
// column heads), WLINKA (one line of the work table), KONWYDKA (the grand
// totals at the end of a printed report), ENAGKA and ELINKA (the preview's
// heads and rows).
//
// What each report shows is one table of columns (stock_report_columns.h),
// used by the print and the screen alike. On warehouse cards a change of
// warehouse prints "Razem magazyn " + code + ":" with the warehouse's sums
// and starts a new page (stock per index, minimum and maximum); the other
// reports show the warehouse in their first column. The totals are summed
// from the lines as they are printed, so they always equal the lines; they
// live in the report's public values BSUMR (report) and BSUMM (warehouse)
// with the line number BLP and the warehouse B_MAG, released at the end.
// Values print blank when MEMBEZCEN hides them from the user.
//
// Layout hooks read the current work-table row; they write through the
// output path only. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::reports::stock_cards {

void registerStockReportLayouts(xbase::FunctionTable& table);

}  // namespace gm::reports::stock_cards
