/*
 * Builds a form field by field and then reads it modally. The adders store each field behind an
 * owning pointer, so the reference they return stays valid as further fields are added, and read
 * hands raw pointers in that same order to the dialog.
 */
#include "library/screen/dialog_form.h"

#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/codepage/unicode.h"
#include "platform/console/get.h"

namespace gm::screen {

FormField& DialogForm::add(std::unique_ptr<FormField> field) {
  owned_.push_back(std::move(field));
  return *owned_.back();
}

FormField& DialogForm::text(xbase::Value& value, int row, const char* prompt, const char* picture, int col) {
  auto field = std::make_unique<FormField>(std::make_unique<console::Get>(row, col, console::bindTo(value), "", picture));
  field->prompt = codepage::pl852(prompt);
  return add(std::move(field));
}

FormField& DialogForm::check(xbase::Value& value, int row, const char* prompt, int col) {
  FormField& field = add(makeCheckBox(console::bindTo(value), row, col));
  field.prompt = codepage::pl852(prompt);
  return field;
}

bool DialogForm::read(console::Console& console, const std::string& title, const std::string& text) {
  std::vector<FormField*> fields;
  for (const auto& field : owned_) fields.push_back(field.get());
  DialogOptions options;
  options.title = title;
  return formDialog(console, text, fields, options) != 0;
}

// The prompt is measured after conversion to PL852, where a Polish letter is one byte instead of
// two. A prompt of 5 letters and a width of 10 give 5 + 10 + 1 = 16.
int columnAfter(const char* prompt, int width) { return static_cast<int>(codepage::pl852(prompt).size()) + width + 1; }

}  // namespace gm::screen
