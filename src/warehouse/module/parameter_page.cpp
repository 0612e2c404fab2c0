/*
 * Collects the fields of one page, each bound straight to an entry of the screen map, then reads
 * them and turns the closing key into a paging direction. Edits therefore need no copying back
 * after read(). The building methods return the new field, so a page can attach help, conditions
 * and checks before reading starts. UTF-8 texts pass through polish(), while stored texts are
 * written unchanged.
 */
#include "warehouse/module/parameter_page.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"

namespace gm::warehouse {

using catalogue::polish;
using screen::FormField;

void ParameterPage::write(int row, int col, std::string_view text) {
  writeStored(row, col, polish(text));
}

void ParameterPage::writeStored(int row, int col, std::string_view text) {
  console_.screen().write(row, col, text, console_.colors().standard);
}

void ParameterPage::pageMark(int number, int hintCol, std::string_view hint) {
  const std::string mark = "Str." + std::to_string(number);
  write(4, 79 - static_cast<int>(mark.size()), mark);  // "Str.9" at 74, "Str.10" at 73
  write(23, hintCol, hint);
}

// Fields are held by pointer, so a reference returned earlier stays valid while the list grows.
FormField& ParameterPage::add(std::unique_ptr<FormField> field) {
  fields_.push_back(std::move(field));
  return *fields_.back();
}

FormField& ParameterPage::field(int row, int col, std::string_view label, const std::string& key,
                                std::string picture) {
  // Looking up a key that the map lacks adds an empty value, and the field then edits that new
  // entry.
  FormField& field =
      add(std::make_unique<FormField>(std::make_unique<console::Get>(row, col, console::bindTo(screen_[key]), key,
                                                                       std::move(picture))));
  field.prompt = polish(label);
  return field;
}

FormField& ParameterPage::box(int row, int col, const std::string& key, std::string_view text, std::string help) {
  FormField& field = add(screen::makeCheckBox(console::bindTo(screen_[key]), row, col));
  field.description = polish(text);
  if (!help.empty()) field.helpName = std::move(help);
  return field;
}

FormField& ParameterPage::dropDown(int row, int col, std::string_view prompt, const std::string& key,
                                   const std::vector<std::pair<std::string, std::string>>& labelsAndCodes) {
  // Labels and values are filled in step, so the same position in both lists belongs to one
  // choice.
  screen::DropDownList list;
  for (const auto& [label, code] : labelsAndCodes) {
    list.labels.push_back(label);
    list.values.emplace_back(code);
  }
  list.defaultPosition = 1;
  FormField& field = add(screen::makeDropDown(std::move(list), console::bindTo(screen_[key]), row, col));
  field.prompt = polish(prompt);
  return field;
}

// Buttons of a group are bound to the same value and differ only in their choice number.
FormField& ParameterPage::radio(int row, int col, const std::string& key, int choice, std::string_view text) {
  FormField& field = add(screen::makeRadioButton(console::bindTo(screen_[key]), choice, row, col));
  field.description = polish(text);
  return field;
}

FormField& ParameterPage::button(int row, int col, std::string caption, screen::ButtonAction action) {
  return add(screen::makeActionButton(caption, std::move(action), row, col));
}

FormField& ParameterPage::okButton(int row, int col) { return add(screen::makeOkButton({}, row, col)); }

// Reading without the right to change replaces the fields' own conditions for good, so such a page
// must be built again before it can be edited.
PageExit ParameterPage::read(bool editable) {
  std::vector<FormField*> fields;
  for (const auto& f : fields_) fields.push_back(f.get());
  // Without the right to change every field is passed over: the reader
  // shows the values and ends at once.
  if (!editable)
    for (FormField* field : fields) field->when = [](FormField&) { return false; };
  console::Keyboard& keyboard = console_.keyboard();
  const screen::FormResult result = screen::readForm(console_, fields);
  int key = keyboard.lastKey();
  if (!editable) {
    // No field takes input here, so keys other than the four paging keys are swallowed until one
    // of them comes.
    do key = keyboard.waitKey(0);
    while (key != console::key::PgUp && key != console::key::PgDn && key != console::key::Enter &&
           key != console::key::Esc);
  } else if (result.escaped) {
    key = console::key::Esc;
  }
  if (key == console::key::Esc) return PageExit::End;
  // Enter, or whatever other key ended the form, counts as going forward.
  return key == console::key::PgUp ? PageExit::Previous : PageExit::Next;
}

}  // namespace gm::warehouse
