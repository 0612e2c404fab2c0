/*
 * Shows a dialog with a locked ruler above the editable mask, both bound to local values, so an
 * abandoned edit leaves the caller with nothing to undo.
 */
#include "warehouse/reports/mask_editor.h"

#include <memory>

#include "library/screen/alert.h"
#include "library/screen/form_field.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/value.h"

namespace gm::reports {

std::string maskRuler(std::size_t width) {
  std::string ruler;
  // Position 10 gives '0', so a width of 12 yields "123456789012".
  for (std::size_t position = 1; position <= width; ++position) ruler += static_cast<char>('0' + position % 10);
  return ruler;
}

std::optional<std::string> editMask(console::Console& console, const std::string& label, const std::string& mask) {
  xbase::Value ruler(maskRuler(mask.size()));
  xbase::Value edited(mask);
  screen::FormField positions(std::make_unique<console::Get>(0, 1, console::bindTo(ruler), "MASKA_POZ"));
  positions.prompt = "Pozycja ";
  positions.when = [](screen::FormField&) { return false; };
  screen::FormField field(std::make_unique<console::Get>(1, 1, console::bindTo(edited), "MASKA"));
  field.prompt = "Maska   ";
  screen::DialogOptions options;
  options.title = "MASKA";
  options.help = "MASKA";
  const std::string text = label + ";" + "? - dowolny znak na tej pozycji";
  if (screen::formDialog(console, text, {&positions, &field}, options) == 0) return std::nullopt;
  std::string result(edited.strOr(""));
  // Pads or cuts the text to the width of the incoming mask, so each position of the result still
  // lines up with the same position there, even after trailing blanks were lost.
  result.resize(mask.size(), ' ');
  return result;
}

}  // namespace gm::reports
