/*
 * Builds a printable line in two steps: overlay lays the field texts over the form text, then
 * placeCodes attaches the control codes and trims the end.
 */
#include "library/output/forms/form_line.h"

#include <algorithm>

namespace gm::output::forms {

// Column 5 writes from offset 4, and a shorter line is first padded with blanks. Columns below 1
// count as 1, and where texts overlap the later one wins.
std::string overlay(std::string line, const std::vector<PlacedText>& texts, std::size_t width) {
  for (const PlacedText& placed : texts) {
    const std::size_t from = static_cast<std::size_t>(std::max(placed.column, 1) - 1);
    if (line.size() < from + placed.text.size()) line.resize(from + placed.text.size(), ' ');
    line.replace(from, placed.text.size(), placed.text);
  }
  if (line.size() > width) line.resize(width);
  return line;
}

FormLine placeCodes(std::string text, const std::vector<CodeSlot>& slots, const ControlCodeText& controlCode) {
  FormLine line;
  const std::string pageBreak = controlCode(kPageBreakPosition);
  for (const CodeSlot& slot : slots) {
    const SlotCode code = slotCode(slot.code);
    const std::string control = controlCode(code.position);
    // The page break is known by its position or by its characters. An empty page-break code is
    // excluded, or it would match every slot that sends nothing.
    if (code.position == kPageBreakPosition || (!pageBreak.empty() && control + code.trailing == pageBreak)) {
      line.breaksPage = true;
      continue;
    }
    if (control.empty()) continue;
    // Columns must be at least 1, as codeSlots ensures, or the subtraction would wrap. A column
    // past the text is held to its end.
    line.codes.push_back({std::min(static_cast<std::size_t>(slot.column - 1), text.size()), code.position, code.trailing});
  }
  std::stable_sort(line.codes.begin(), line.codes.end(),
                   [](const LineCode& a, const LineCode& b) { return a.offset < b.offset; });
  std::size_t keep = text.find_last_not_of(' ') + 1;  // npos + 1 is 0
  // After sorting, the last code has the largest offset: "AB   " with a code at offset 4 keeps "AB
  // ".
  if (!line.codes.empty()) keep = std::max(keep, line.codes.back().offset);
  text.resize(keep);
  line.text = std::move(text);
  return line;
}

}  // namespace gm::output::forms
