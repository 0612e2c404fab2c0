// The hooks of the document reports that the report driver reaches through
// the module's fixed hooks (hook_routing.h), and the report entry of the
// report-only menu:
//   STARTWYDR_O  the selection: defaults of the filter values, the unit
//                kind, the report menu, the filter form, then the run
//                (report_run.h); TWYB := "R" when cancelled. Report 41 on
//                the screen only shows its totals ("Zestawienie
//                wartościowe!" when values are hidden).
//   KONWYDR_O    the closing totals of the printed report NZ.
//   ENDWYDR_O    the work table closed (and erased with MEMWYDR "T"), the
//                report's values released, the work area given back.
//   WYDOBR       document reports on the approved documents: the tables
//                under DO and DOP, then the output chooser.
// A report that is not built here says so ("Funkcja niedostępna w tej
// wersji programu.") and the menu comes back.
//
// Needs the current console for the menus and the form. One thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::reports {

void registerReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::reports
