// Opening and closing the current printer (WININITPRN, FRMWININITPRN,
// WINENDPRN), its print document (STARTPRINTDOC, ENDPRINTDOC) and sending
// one control code at once (PRNOUTCODE).
//
// openPrinter makes the printer object of the current record's kind and
// hands it to the output path: a text printer (kind 1) with its driver from
// "PRINTERS.CFG" as the table in force; a page printer (kind 0) or the PDF
// emulator (kind 2) through the back end set on the output path - until
// one is set, a message says that such output is not available in this
// version and the open fails. Messages go through the dialog port.
//
// The session's thread; the output path (output_path.h) holds the state.
#pragma once

#include <string_view>

namespace gm::output {

// WININITPRN: false when there is no printer or it cannot be opened (after
// the message: "Brak drukarki.", "Błąd podczas próby przygotowania do
// wydruku drukarki:;" + name, or the back end's absence).
bool openPrinter(std::string_view documentName);
// FRMWININITPRN: as openPrinter, with the character set 255 (unless it is
// one of 255, 256, 257 or 2) and, except for the PDF emulator, the form
// font; both fields are as before when it returns.
bool openPrinterForForms(std::string_view documentName);
// WINENDPRN: finishes and drops the printer object (a queue's job is handed
// over); false, after a message naming the printer, when the printer
// reported a failure.
bool closePrinter();
// Whether a back end exists for the current record's kind.
bool printerKindAvailable();

// STARTPRINTDOC, ENDPRINTDOC on the printer object, when there is one.
void startPrintDocument(std::string_view name);
void endPrintDocument();

// PRNOUTCODE: the control code of the position sent to the printer now.
void sendControlCode(int position);

}  // namespace gm::output
