/*
 * Collects input fields, owns them and shows them together in one dialog. The add functions bind
 * each field to a caller's variable, and read() lends the fields to the dialog in the order they
 * were added.
 */
#include "library/output/dialog_form.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"

namespace gm::output {

using catalogue::polish;

screen::FormField& DialogForm::add(std::unique_ptr<screen::FormField> field) {
  // Fields are held by pointer, so a reference returned here stays valid when the vector grows.
  owned_.push_back(std::move(field));
  return *owned_.back();
}

screen::FormField& DialogForm::text(xbase::Value& value, int row, const char* prompt, const char* picture, int col) {
  auto field =
      std::make_unique<screen::FormField>(std::make_unique<console::Get>(row, col, console::bindTo(value), "", picture));
  field->prompt = polish(prompt);
  return add(std::move(field));
}

screen::FormField& DialogForm::check(xbase::Value& value, int row, const char* prompt, int col) {
  screen::FormField& field = add(screen::makeCheckBox(console::bindTo(value), row, col));
  field.prompt = polish(prompt);
  return field;
}

bool DialogForm::read(console::Console& console, const std::string& title, const std::string& text) {
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned_) fields.push_back(f.get());
  screen::DialogOptions options;
  options.title = title;
  return screen::formDialog(console, text, fields, options) != 0;
}

// The prompt is measured after conversion, because a Polish letter takes two bytes in UTF-8 but
// one column on screen: "Błąd" with width 5 gives 4 + 5 + 1 = 10.
int columnAfter(const char* prompt, int width) { return static_cast<int>(polish(prompt).size()) + width + 1; }

}  // namespace gm::output
