/*
 * Asks for a new warehouse's name in a one-field form on the current console and returns it
 * without trailing blanks, or nothing if the form is given up.
 */
#include "warehouse/documents/warehouse_prompts.h"

#include <memory>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/get.h"

namespace gm::documents {

std::optional<std::string> askWarehouseName(std::string_view number) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  constexpr std::size_t kNameWidth = 40;
  // The blanks give the field its 40 places; the Get writes into this value, so it must outlive
  // the field.
  xbase::Value name(std::string(kNameWidth, ' '));
  screen::FormField field(std::make_unique<console::Get>(-1, -1, console::bindTo(name), "NAZWA"));
  field.prompt = catalogue::polish("Nazwa:");
  // A name of blanks only is rejected.
  field.get->setValid([](console::Get& get) { return !catalogue::trimmed(get.value().strOr("")).empty(); });
  const std::string title =
      catalogue::polish("DOPISANIE MAGAZYNU ") + catalogue::trimmed(number) + catalogue::polish("   -Esc-rezygnacja");
  if (screen::formDialog(*console, title, {&field}, screen::DialogOptions{}) == 0) return std::nullopt;
  return catalogue::rightTrimmed(name.strOr(""));
}

}  // namespace gm::documents
