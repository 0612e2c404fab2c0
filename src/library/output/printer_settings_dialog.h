// The settings dialog of one configured printer, by its kind:
//   page printer  "Drukarka standardowa: " - character set, font (the
//                 fixed-pitch fonts it draws with), the forms' font, size,
//                 characters per inch, paper, orientation, quality, eject,
//                 margins in millimetres with their check, the page size in
//                 characters it gives; "Test raportu" is the margin
//                 assistant (margin_assistant.h);
//   text printer  "Drukarka igłowa: " - driver of "PRINTERS.CFG", character
//                 set, page width and length, paper feed, eject;
//   PDF emulator  "Emulator drukarki PDF: " - built-in or ".ttf" fonts,
//                 size, orientation, default folder, margins in points.
// Each has "Test raportu" (the test page of the values as edited), "Test
// formularza" and OK. OK stores the values into the record; Esc leaves it
// as it was.
//
// A margin a page printer cannot print ("Margines ... może leżeć poza
// obszarem drukowania.") is asked about when the field is left: "Powrót"
// brings the margins back, "Domyślny" puts the device's own, "Zatwierdź"
// keeps them.
//
// Needs the current console; the session's thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "library/output/printer_object.h"
#include "library/output/printer_record.h"

namespace gm::output {

// True when the record was changed (OK).
bool editPrinterSettings(PrinterRecord& record);

// The sides ("lewy", "prawy", "górny", "dolny", PL852) of margins in
// millimetres that leave the printable area of a page of that geometry:
// a margin below 0, or two opposite margins that leave no page between them.
std::vector<std::string> marginsOutside(const std::array<double, 4>& margins, const PageMetrics& metrics);
// "Margines lewy może ..." / "Marginesy lewy, dolny mogą ..." + " leżeć poza
// obszarem drukowania.".
std::string marginWarning(const std::vector<std::string>& sides);

// READTTF: "Wybór pliku TTF", a ".ttf" file's path typed (asked again for
// another name); none after Esc or an empty answer.
std::optional<std::string> askTtfFile(const std::string& current);

}  // namespace gm::output
