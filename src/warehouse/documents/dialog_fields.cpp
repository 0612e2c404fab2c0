#include "warehouse/documents/dialog_fields.h"

#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/get.h"

namespace gm::documents {

std::unique_ptr<screen::FormField> promptedField(xbase::Value& value, int row, const char* prompt, const char* name,
                                                 const char* picture) {
  // The form writes the prompt at the field's column and the field after
  // it: one column of margin, and a blank between the prompt and the value.
  auto field = std::make_unique<screen::FormField>(std::make_unique<console::Get>(row, 1, console::bindTo(value), name, picture));
  field->prompt = catalogue::polish(prompt) + " ";
  return field;
}

void checkDirectoryOnLeaving(screen::FormField& field) {
  field.get->setValid([](console::Get& get) {
    const std::string typed(get.value().strOr(""));
    const catalogue::DirectoryEntryCheck check = catalogue::checkDirectoryEntry(typed, typed.size(), true);
    get.setValue(xbase::Value(check.text));
    return check.accepted;
  });
}

bool readDialogFields(console::Console& console, const std::string& text,
                      const std::vector<std::unique_ptr<screen::FormField>>& fields) {
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  return screen::formDialog(console, text, pointers, {}) != 0;
}

}  // namespace gm::documents
