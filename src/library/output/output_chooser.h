// The output chooser (WYDRUK): the one call every report of the module ends
// in. It offers the devices the caller allows, prepares the one chosen and
// runs the report through its hooks (report_driver.h):
//
//   "Ekran"          the screen preview (screen_preview.h)
//   "Drukarka"       the current printer: a printer bound to the report,
//                    else the default one (the list when there is none);
//                    a PDF emulator asks for its file ("Wybór pliku PDF")
//   "Zbiór"          a print file *.PRN in the current folder
//   "Zbiór XML", "Zbiór CSV"   the file exports (file_exports.h)
//   "Drukarki..."    choose the printer for the rest of the chooser
//   "Dostosowanie..." bind a printer to this report (or clear the binding)
//   the caller's export, under its label (default "Eksport")
//   "Obsługa zbiorów wydrukowych"   the print files of the folder, when any
//
// The menu comes back after each output until Esc; Esc on the first menu
// makes the result false. A caller's remembered choice {code, printer} for
// "Drukarka" or an export runs without the menu and is stored back.
//
// Rights: a user without the right to print (USER_WYDR) is offered the
// screen and the print-file list only.
//
// Report identity: printer bindings are kept under a stable text naming
// the report - its name followed by the name of the function that calls
// the chooser (no source lines, so edits of the code never lose a binding);
// a caller that gives no identity gets the report name and the innermost
// routine on the context's call stack.
//
// The current work area (area, order, filter, record) and the screen are as
// before when the chooser returns; the default printer is current again.
// Needs the current console and the session's thread.
#pragma once

#include <string>
#include <string_view>

#include "library/output/report_driver.h"
#include "platform/xbase/value.h"

namespace gm::output {

// Entry codes of the chooser.
namespace entry {
inline constexpr int kScreen = 1;
inline constexpr int kPrinter = 2;
inline constexpr int kFile = 3;
inline constexpr int kPrintFiles = 5;
inline constexpr int kCallerExport = 7;
inline constexpr int kPrinters = 8;
inline constexpr int kSpreadsheet = 9;
inline constexpr int kXml = 10;
inline constexpr int kBinding = 11;
inline constexpr int kCsv = 12;
}  // namespace entry

// The choice a caller keeps between calls: { code, printer }.
struct RememberedChoice {
  int code = 0;
  xbase::Value printer;  // index or name (field 1) of the printer
};

struct ChooserRequest {
  ReportRequest report;
  // The report's identity; empty: built as described above.
  std::string identity;
  // The caller's export: a block evaluated for entry 7, and its label.
  xbase::Value exportBlock;
  std::string exportLabel;
  RememberedChoice* remembered = nullptr;
  // Entries the caller withholds (CZY_EKR, CZY_DRUK, CZY_ZB, CZY_XML,
  // CZY_EXCEL, CZY_PRN).
  bool hideScreen = false;
  bool hidePrinter = false;
  bool hideFile = false;
  bool hideXml = false;
  bool hideSpreadsheet = false;
  bool hidePrintFiles = false;

  // The switches a classic caller declares as private variables.
  static ChooserRequest fromPrivates();
};

// The identity of a report called from the function `caller`.
std::string reportIdentity(std::string_view reportName, std::string_view caller);

// WYDRUK: false only when the user left the first menu without output.
bool chooseOutput(const ChooserRequest& request);

}  // namespace gm::output
