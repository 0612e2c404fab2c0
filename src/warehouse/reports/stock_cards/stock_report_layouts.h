// The layouts of the stock-card reports, registered by name with the suffix
// KA: WGLOKA (page width and titles), WNAGKA (page header, filter block and
// column heads), WLINKA (one line of the work table), KONWYDKA (the grand
// totals at the end of a printed report), ENAGKA and ELINKA (the preview's
// heads and rows).
//
// What each report shows is one table of columns (stock_report_columns.h),
// used by the print and the screen alike. On warehouse cards a change of
// warehouse prints "Razem magazyn " + code + ":" with the warehouse's sums
// and starts a new page (stock per index, stock and turnover per card, no
// movement, minimum and maximum); the other reports show the warehouse in
// their first column. A line may print on several rows (the turnover
// reports: its card, then its figures), each row's figures totalled under
// the total's label.
// A work-table line of another kind prints as its kind says: a detail
// under the line's columns of its own, a head as its text, a group total
// under the summed columns (never summed again), a rule across the page.
// With the whole name chosen a product's second name line prints under its
// name. Report 7 wider than 132 columns takes the narrow pictures; the
// other printed reports (but A and F, wider by design) keep within the
// page of 132 columns by narrowing the product's name. The year's
// turnover on the screen shows a card a screen with its months.
// The stock total (report 1 variant 1) prints its value and quantity
// lines and "KONIEC ZESTAWIENIA". The totals are summed from the lines as
// they are printed, so they always equal the lines. The options, columns
// and sums are prepared once per report and kept in a context extension
// from the first hook to the end (forgetStockLayouts). Values print blank
// when MEMBEZCEN hides them from the user.
//
// Layout hooks read the current work-table row; they write through the
// output path only. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::reports::stock_cards {

void registerStockReportLayouts(xbase::FunctionTable& table);
// Drops what the hooks prepared (the report's end, however it came).
void forgetStockLayouts();

}  // namespace gm::reports::stock_cards
