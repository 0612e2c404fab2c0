// The layout hooks of the document reports, registered by name (WGLO,
// WNAG, WLIN for print, ENAG, ELIN for the preview, each followed by the
// report number), and the closing blocks that KONWYDR_O prints after the
// last line of a printed report. One file per family of layouts.
//
// Hooks read the current row of the work table (current_row.h), the
// published totals and the session's report values; they write through
// report_page.h. One thread.
#pragma once

#include "platform/xbase/functions.h"

namespace gm::reports {

// A hook by name around a layout routine (the cargo is not used), and one
// that gets the preview's row.
template <void (*Body)()>
xbase::Value layoutHook(xbase::Args&) {
  Body();
  return xbase::Value();
}
template <void (*Body)(int)>
xbase::Value rowLayoutHook(xbase::Args& args) {
  Body(static_cast<int>(args[0].numOr(5)));
  return xbase::Value();
}

void registerWarehouseSumsLayouts(xbase::FunctionTable& table);  // 11, 21, 41
void registerIndexSumsLayouts(xbase::FunctionTable& table);      // 22, 23, 31, 32
void registerSalesLayouts(xbase::FunctionTable& table);          // 71, 73, 75
void registerTabularLayouts(xbase::FunctionTable& table);        // the tables of columns (tabular_layout.h)
void registerReportSearch(xbase::FunctionTable& table);          // the preview's search key, WYDSZUK_O

// The closing blocks of the printed reports.
void closeWarehouseSums();
void closeIndexSums();
void closeIndexGroups();
void closeSales();

}  // namespace gm::reports
