// The run of a document report once its filter form is confirmed
// (UST_FILT): the report totals reset, NZ and the print width WYDLEN set,
// the work table made and filled by the report's computation from the
// documents under DO and DOP that pass the typed conditions, and the
// totals published (OGL_P, OGL_R, OGLI_P, OGLI_R, OGL_W). The work table
// is left current at its first row for the report driver; report 41 has
// none and only publishes its totals.
//
// When a sum overflowed its field the user is asked "Uwaga!!! Zestawienie
// zawiera błędne dane z powodu przekroczenia zakresu pól" ("Kontynuacja",
// "Rezygnacja"); any answer but "Kontynuacja" cancels. A work table that
// cannot be had cancels too (work_table.h).
//
// Reads the F_* filter values, LEN_GR, NUMJM, A_ROU, T and the session's
// report choices; needs DO and DOP open. One thread.
#pragma once

#include <string_view>

namespace gm::reports {

// Whether the report number is one this module computes and lays out.
bool reportBuilt(std::string_view report);

// False when the report was cancelled.
bool runReport(std::string_view report);

}  // namespace gm::reports
