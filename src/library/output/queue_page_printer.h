// The page printer (printer record kind 0) on this system: the report is
// drawn as a PDF document (drawn_page_printer.h) that goes, when the
// printer is closed, as one job to the record's CUPS queue (field 1)
// through a printer channel, for the queue's filters to print; a job the
// queue refuses is the failure the close reports.
//
// The record gives the paper (field 18 by its Windows code: 1 letter, 5
// legal, 8 A3, 9 A4, 11 A5; any other A4), the orientation (19), the font
// size (15) and the characters per inch (16) of the grid, and the margins
// in millimetres (23-26), placed at whole dots of the print quality (20):
// a right or bottom margin that leaves no room beside the left or top one
// is dropped. Field 13 naming a ".ttf" file draws with that file; any
// other font draws with the standard Courier family.
#pragma once

#include <memory>
#include <string_view>

#include "library/output/printer_object.h"

namespace gm::output {

// The page printer for the record; nullptr after the message when it
// cannot draw.
std::unique_ptr<PrinterObject> openQueuePagePrinter(PrinterRecord& record, std::string_view documentName);

// A margin of the record in points: whole dots of `dotsPerInch`.
double marginPoints(double millimetres, int dotsPerInch);

}  // namespace gm::output
