// The screen preview of a report (EKRAN0, PRZEGLADAJ): the records of the
// current work area drawn by the report's screen hooks, a screen at a time,
// under the column headings, with a horizontal menu on the menu row -
// "Następny_ekr", "Poprzedni_ekr", "1-szy", "Ostatni", "Szukaj", "Grupa",
// "Zakończ_przeglądanie"; while it is up, PgDn, PgUp, Down, Up, Home and End
// page and scroll directly.
//
// Hooks (report_state.h): ENAG<NZ>(cargo) once for the headings,
// ELIN<NZ>(row, cargo) per record at its row. The preview's private
// variables: AILL rows per record (1), AILR records per screen (18), APOCZ
// first data row (5), DL last data row (22), LW records on the screen - the
// heading hook may change the first four.
//
// The next screen repeats the last record of the screen before at its top.
// Column 79 of the first and last data rows marks records above and below.
// "Szukaj" asks for the value of the first part of the current order's key
// (a field, or an expression such as UPPER(NAZWA)) and seeks it; "Grupa"
// shows only the records whose first key part begins with a typed value.
// The group is a condition of the preview alone: the table's own filter is
// never rewritten, and typed text never becomes expression text.
//
// The menu's entries are the private array WM_P, declared in the caller's
// frame (EKRAN0's) before the heading hook: an entry the hook sets to 0 is
// not offered.
//
// Messages through the dialog port; the screen kit's menu and dialogs on
// the current console. The session's thread.
#pragma once

#include "library/output/report_driver.h"

namespace gm::output {

// EKRAN0: declares the preview's state, calls STARTWYDR (which may cancel),
// runs the caller's own preview or browses, then ENDWYDR.
void previewReport(const ReportRequest& request);

// PRZEGLADAJ: the browse itself, with the hooks of the suffix.
void browsePreview(const ReportRequest& request);

// The entries of the preview's menu a heading hook may switch off.
enum class PreviewEntry { NextScreen = 1, PreviousScreen = 2, Search = 5, Group = 6 };
// From a heading hook: the running preview does not offer the entry.
void switchOffPreviewEntry(PreviewEntry entry);

}  // namespace gm::output
