// The report driver: printed output of the current work area through the
// report's layout hooks (WYDRUK0, WYDRUKUJ), the page-full check that
// starts new pages (SPR_STRONY), the paper question, the status line and
// the end line. The screen preview is screen_preview.h; the chooser that
// picks the device and calls these is output_chooser.h.
//
// A report is the current work area (its order, filter and scope) plus its
// hooks, named by the report suffix (report_state.h):
//   WGLO<NZ>(cargo)                   once, before the first page header
//   WNAG<NZ>(records, page, line, cargo)
//                                     page header: first with NIL numbers,
//                                     then LP, the new LS and LW (1)
//   WLIN<NZ>(cargo)                   once per record: writes its lines at
//                                     LW through the output path, calls
//                                     checkPage() first when it writes more
//                                     than one, and advances LW
//   WKON<NZ>(cargo)                   at the end of a complete printout,
//                                     when the cargo is not empty
// and the global hooks STARTWYDR (may cancel through TWYB), KONWYDR (after
// the last record of a complete printout) and ENDWYDR (after the output).
//
// Each page goes out to the device at its end; a write the device refuses
// is put to the user there and between records (print_fault.h). A printout the user stops (Esc answered "Tak", paper
// refused, Esc at the refused write) or that has no printer ends with
// "***** WYDRUK PRZERWANY !!! *****": the end hooks, which print totals,
// run only when every record was printed.
//
// The session's thread, with the console current.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::output {

// What the caller of a report may switch, in place of the private
// variables the classic caller declares (fromPrivates reads those).
struct ReportSwitches {
  std::string beforeLoop;  // POCZWYDR: a routine run by name before the record loop
  std::string skip;        // SKIPWYDR: run by name in place of the skip to the next record
  xbase::Value ownPrint;   // CZYM_DRUK: a routine name, or a block called with the report name,
                           // run in place of the record loop
  xbase::Value ownPreview; // CZYM_PRZEG: the same for the preview
  bool noEndLine = false;     // NIEDRUKKOM
  bool noPageNumber = false;  // CZYNRSTR
  bool ownSearch = false;     // SZUKEKR: the preview search calls WYDSZUK
  bool ownGroup = false;      // GR: the preview group calls STARTGR at once

  static ReportSwitches fromPrivates();
};

struct ReportRequest {
  std::string name;    // the report name: the document's name
  std::string suffix;  // NZ: names the layout hooks
  ReportSwitches switches;
};

// The suffix a classic caller gives: its `ZBS` when that is text, else its
// register suffix `NT`, else empty.
std::string suffixFromPrivates();

// What WYDRUK0 and EKRAN0 share: the driver's (or the preview's) variables
// declared, the first record, STARTWYDR (which may cancel), the caller's
// own routine or else `standard`, then ENDWYDR. `standard` gets the request
// with the suffix the start hook left in NZ (a report chosen by the start
// hook names its own layout hooks).
void runReport(const ReportRequest& request, bool preview,
               const std::function<void(const ReportRequest&)>& standard);

// WYDRUK0: printed output of the current work area (printer, print file,
// PDF or export alike: the output path is prepared by the caller).
void printReport(const ReportRequest& request);
// WYDRUKUJ: the record loop; `scope` (text, or a block giving it) limits
// it to the records whose key in the current order begins with it.
void printRecords(const ReportRequest& request, const xbase::Value& scope, std::string_view documentName);

// SPR_STRONY: when the line (default LW) plus the extra lines would pass
// the page length, sends the page out (a refused write is put to the
// user), starts a new page, asks for paper, shows the status and calls the
// page header; false when the user refused the paper or stopped at the
// refused write. Nothing happens during an export.
bool checkPage(int extraLines = 0, std::optional<int> line = std::nullopt);
// The same page break now, whatever room the page has left.
bool startNewPage();

// PAPIER: true at once with automatic paper feed, else the question
// "Proszę założyć papier na drukarkę".
bool askForPaper();
// KOMESC: the status line of a printout (with the page unless CZYNRSTR).
void showPrintStatus(bool withPage = true);
// PRNREADY: while the printer's queue is disabled, "Proszę przygotować
// drukarkę"; false when the user gives up.
bool printerReadyOrGiveUp();
// KONDR: the end line at LW (unless switched off), then LW + 1.
void writeEndLine(bool complete, bool noEndLine = false);

}  // namespace gm::output
