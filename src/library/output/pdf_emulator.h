// The PDF printer emulator (printer record kind 2): the report is drawn
// into a PDF file (drawn_page_printer.h) instead of onto a device.
//
// The file: a document name given by the caller names it - its name part
// with * ? / \ : " < > | made "_", ".pdf" added unless it ends so;
// without one the user is asked ("Wybór pliku PDF", proposed: the module's
// short name + "_raport.pdf" in the record's PDF folder, field 29), asked
// again after "Brak dostępu do zbioru: " + name + ";" + the system's text
// for a file that exists but cannot be written; Esc prints nothing.
// Fonts: fields 13, 27 and 28, all given ("Brak określenia wszystkich
// odmian fontów." otherwise), standard PDF fonts or, when field 13 names a
// ".ttf" file, TrueType files embedded in the document. Field 15 is the
// size (10 when not positive), fields 23-26 the margins in points, field
// 19 the orientation of the A4 pages. While the document is open field 17
// (document open) is true; it and field 4 (page width, which the grid
// changes) are as before when the object is gone. The file is written when
// the printer is closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "library/output/printer_object.h"

namespace gm::output {

// The emulator for the record; nullptr when there is no output (after the
// message, or when the user gave no file).
std::unique_ptr<PrinterObject> openPdfEmulator(PrinterRecord& record, std::string_view documentName);

// The file a document of that name is written to: a name in the system's
// text, or a path whose last part is such a name, made safe and UTF-8.
std::string pdfFileOfDocument(std::string_view documentName);

}  // namespace gm::output
