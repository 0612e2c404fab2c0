/*
 * Sets the report variables that describe a preview's rows and gives its writers two small text
 * helpers. The variables are shared report state, so a later call replaces the earlier values.
 */
#include "warehouse/periods/stocktaking/preview_support.h"

#include "library/output/report_state.h"
#include "platform/console/console.h"

namespace gm::stocktaking {

void setPreviewRows(int top, int linesPerRecord, int recordsPerScreen, int last) {
  output::ReportVariables::setNumber("APOCZ", top);
  output::ReportVariables::setNumber("AILL", linesPerRecord);
  output::ReportVariables::setNumber("AILR", recordsPerScreen);
  output::ReportVariables::setNumber("DL", last);
}

void writeOnScreen(int row, int col, std::string_view text, bool highlighted) {
  // Without a console nothing is written.
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, col, text, highlighted ? console->colors().enhanced : console->colors().standard);
}

std::string rightAligned(const std::string& text, std::size_t width) {
  // "12" at width 5 becomes three spaces and "12". A text of that width or longer is returned
  // whole, not cut, so it may run past its column.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace gm::stocktaking
