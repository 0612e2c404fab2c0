// The output library's functions by name, for callers that reach them
// through the function table (menus, hooks registered by name, stored
// settings): WYDRUK, WYDRUK0, WYDRUKUJ, EKRAN0, SPR_STRONY, N_POCZ, OUTLINE,
// YOUTLINE, XOUTLINE, SETCARGODR, JAKIFILTR, KTOREIND, PRNVIEWPRN,
// PRNPAGES, VIEWFILE, VIEWTXT, PRNPARGET, PRNCONFGET, PRNLENGTHPRN,
// PRNWIDTHPRN, PRNWIDMAX, PRNOUTCODE, PRNDRAWBMP, WINDEVOUT, WINDEVPOS,
// WINSETPRC, WINPROW, WINPCOL, WINEJECT, the printer list's SETUP, SETUPD,
// PRNSETCONFIG, CZYT_PAR_DRUK, PRNGETCONFIG and READTTF. All are
// Reach::Program.
//
// WINDEVOUT by name prints its text as text: a print token is put with
// PRNOUTCODE(position), never spelt inside the text. C++ report code uses
// the headers directly (output_chooser.h, report_driver.h, output_path.h,
// column_layout.h, page_header.h).
//
// Called once at start-up, before the table is shared.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::output {

void registerOutputFunctions(xbase::FunctionTable& table);

}  // namespace gm::output
