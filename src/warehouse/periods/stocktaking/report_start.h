// The reports of a stocktaking, started from the count register's print
// action (STARTIW, the report start hook of suffix "IW"): a warehouse
// range, one of the reports - "1.Różnice inwentaryzacyjne",
// "2.Rozliczenie inwentaryzacji", "3.Zestawienie nadwyżek
// inwentaryzacyjnych", "4.Zestawienie niedoborów inwentaryzacyjnych" and,
// for printed output only, "5.Arkusz spisu z natury" - then positions or
// sums (1 to 4) or the count sheet's options (5). The rows of the chosen
// stocktaking (NRREM) in the range are filtered on the current work area -
// the lot rows for a stocktaking counted per delivery - with the range
// bound as session values, never spliced into the filter text. Esc at any
// step cancels the report (TWYB "R") before anything is output.
//
// The layouts are report_printed.cpp's (suffix "IW") and count_sheet.cpp's
// ("AZN"). Needs the console and the count register's open tables; one
// thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

// Whether the report may run: false cancels it (TWYB "R" is set).
bool startStocktakingReport();

// STARTIW and the layout hooks of "IW" and "AZN".
void registerStocktakingReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
