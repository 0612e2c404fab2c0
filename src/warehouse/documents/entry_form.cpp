/*
 * Builds forms whose fields read and write memory variables by name, and runs them through the
 * screen kit's reader. field() appends a field, when() and valid() then refine the one added last,
 * and read() joins the conditions and the start field into each field's entry test. The free
 * functions set or redraw a buffer from outside its field, so a check on one field can change what
 * another shows.
 */
#include "warehouse/documents/entry_form.h"

#include "library/screen/form_reader.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/memvars.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {

std::string pricePicture(std::string_view picture) {
  if (!cards::pricesHidden()) return std::string(picture);
  // "H" is spliced into a picture that already has functions, so "@E 999.99" becomes "@HE 999.99";
  // a bare "999.99" becomes "@H 999.99", the blank parting the function from the template.
  return picture.starts_with('@') ? "@H" + std::string(picture.substr(1)) : "@H " + std::string(picture);
}

void endFormAsEscaped() {
  if (console::Console* console = console::currentConsole()) console->keyboard().setLastKey(console::key::Esc);
}

void showBuffer(std::string_view name) {
  screen::FormField* field = screen::readFieldNamed(xbase::upperName(std::string(name)));
  const xbase::Value* value = xbase::context().memvars.find(name);
  if (field == nullptr || value == nullptr) return;
  field->get->setValue(*value);
  if (field->get->hasFocus()) field->get->reset();
  if (console::Console* console = console::currentConsole()) field->get->display(console->window(), console->colors());
}

void putBuffer(std::string_view name, const xbase::Value& chosen) {
  xbase::Value value = chosen;
  // A chosen 5 put into a buffer 10 wide with 2 decimals is stored with that width and those
  // decimals. A held width of 0 gives nothing to keep, and the value goes in as it came.
  if (const xbase::Value* held = xbase::context().memvars.find(name);
      held != nullptr && held->isNumber() && chosen.isNumber() && held->number().width > 0)
    value = xbase::Value::number(chosen.num(), held->number().width, held->number().decimals);
  setValue(name, value);
  showBuffer(name);
}

void showLotFields() {
  for (const char* name : {"R_LOKALIZ", "R_NRSER", "R_PARTIA", "R_WAZNYDO"}) showBuffer(name);
}

bool checkedBy(std::string_view function, xbase::ValueList arguments) {
  if (xbase::functions().find(function) == nullptr) return true;
  // A registered check that answers with something other than a logical value counts as a refusal.
  return xbase::functions().call(function, std::move(arguments)).logicalOr(false);
}

// Both functions keep the name and look the variable up at each use, so no pointer to a variable
// is held between keystrokes; a missing variable reads as an empty value.
console::GetBinding bindBuffer(std::string name) {
  return console::GetBinding{
      [name] {
        const xbase::Value* value = xbase::context().memvars.find(name);
        return value != nullptr ? *value : xbase::Value();
      },
      [name](const xbase::Value& value) { xbase::context().memvars.assign(name, value); }};
}

EntryForm& EntryForm::field(int row, int col, std::string_view buffer, std::string_view picture,
                            std::string_view prompt) {
  auto made = std::make_unique<screen::FormField>(std::make_unique<console::Get>(
      row, col, bindBuffer(std::string(buffer)), xbase::upperName(std::string(buffer)), std::string(picture)));
  made->prompt = std::string(prompt);
  fields_.push_back(std::move(made));
  // Each field gets its slot here, empty when it has no condition, so that index i means the same
  // field in both vectors.
  conditions_.emplace_back();
  return *this;
}

EntryForm& EntryForm::when(std::function<bool()> condition) {
  conditions_.back() = std::move(condition);
  return *this;
}

EntryForm& EntryForm::valid(std::function<bool()> check) {
  fields_.back()->get->setValid([check = std::move(check)](console::Get&) { return check(); });
  return *this;
}

EntryForm& EntryForm::startAt(std::string_view buffer) {
  start_ = xbase::upperName(std::string(buffer));
  return *this;
}

screen::FormResult EntryForm::read() {
  console::Console* console = console::currentConsole();
  if (console == nullptr || fields_.empty()) return {};
  // Until the start field is entered, the fields before it pass (unless
  // the start field itself cannot be entered now).
  bool passing = false;
  // A start name that matches no field leaves `passing` false, and the read begins at the first
  // field that may be entered.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (!start_.empty() && fields_[i]->get->name() == start_) passing = !conditions_[i] || conditions_[i]();
  std::vector<screen::FormField*> fields;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    screen::FormField& field = *fields_[i];
    // Set anew at each read, because the test refers to this call's `passing`. With the third
    // field as start, the first two answer false, the third clears `passing` and is entered, and
    // going Up later finds the first two open if their own conditions hold.
    field.when = [this, i, &passing](screen::FormField& entered) {
      if (conditions_[i] && !conditions_[i]()) return false;
      if (passing && entered.get->name() == start_) passing = false;
      return !passing;
    };
    fields.push_back(&field);
  }
  return screen::readForm(*console, fields);
}

}  // namespace gm::documents
