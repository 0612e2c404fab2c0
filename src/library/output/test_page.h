// The test page of a printer ("Strona testowa"): what the printer settings
// print to show how a printer's page, widths, codes and Polish letters come
// out. Every line of text is numbered ("001) "), so the user can name the
// rows that came out whole; the column rulers are not, so their columns
// are the page's.
//
// The page: "Początek testu", the date and time, the printer with the user
// and the computer, the character set with the font; for a page printer or
// the PDF emulator the margins and one line per width (10, 12, 17 and 20
// characters per inch) mixing bold and italic, for a text printer its
// driver and one line per width code; the widest line and the page length
// the printer gives; a column ruler (tens, then units) for the basic width
// and for each width, between lines of "="; the Polish letters with
// aligned numbers in three columns; on a drawn page (page printer, PDF
// emulator) a ruler across the whole sheet, printed without side margins;
// numbered empty lines down the page,
// the top margin's row and the last row marked; "Koniec testu".
//
// The session's thread; the output path of the current context.
#pragma once

#include <optional>
#include <string>

#include "library/output/printer_object.h"
#include "library/output/printer_record.h"

namespace gm::output {

// What the page tells of when and where it was printed.
struct TestPageStamp {
  std::string dateTime;
  std::string user;
  std::string host;

  // Now, the session's user and this computer.
  static TestPageStamp now();
};

// Writes the page through the output path as it stands (a printer opened,
// or the print file): the record describes the printer, `lastRow` is the
// last row of the page and `topMarginRow` the row the top margin ends at.
void writeTestPage(const PrinterRecord& record, const TestPageStamp& stamp, int lastRow, int topMarginRow);

// What printing the page found out about the printer.
struct TestPrintout {
  bool printed = false;                // opened, written and handed over
  std::optional<PageMetrics> metrics;  // a page printer's geometry
  int lastRow = 0;
  int lastCol = 0;
};
// Prints the page on the record's printer as the document "Strona
// testowa", its top margin 0 for the page; the current printer is as it
// was afterwards. Not printed when the printer could not be opened (after
// the message) or refused the page.
TestPrintout printTestPage(const PrinterRecord& record);

// "Test formularza": the installation's test form "frmtest" on the
// record's printer (the current printer is as it was afterwards); without
// its table "Brak testowego formularza " + the path is said.
void printTestForm(const PrinterRecord& record);

}  // namespace gm::output
