// The margin assistant of a page printer: after the test page
// (test_page.h) the user names the first and last column and row that came
// out whole, and the margins that keep a page inside them are suggested.
//
// Suggestions in millimetres, each rounded up (never below 0), from the
// page printer's geometry (its units, PageMetrics):
//   left   = (left column - 1) * character width / units per inch * 25.4
//   top    = (top row - 1) * line height / units per inch * 25.4
//   right  = (int((page width + 1) / character width) - right column)
//            * character width / units per inch * 25.4
//   bottom = (int((page height + 1) / line height) - bottom row)
//            * line height / units per inch * 25.4
//
// The dialog needs the current console; the session's thread.
#pragma once

#include <array>
#include <optional>

#include "library/output/printer_object.h"
#include "library/output/printer_record.h"

namespace gm::output {

// The columns and rows the user read off the test page (1-based).
struct PrintedArea {
  int leftColumn = 1;
  int rightColumn = 1;
  int topRow = 1;
  int bottomRow = 1;
};

// Left, right, top, bottom.
std::array<double, 4> suggestedMargins(const PageMetrics& metrics, const PrintedArea& area);

// "Test raportu" of a page printer's settings: the test page, the
// questions, the suggestions; the margins confirmed ("Zatwierdź"), none
// when the page was not printed or the user gave up.
std::optional<std::array<double, 4>> runMarginAssistant(const PrinterRecord& record);

}  // namespace gm::output
