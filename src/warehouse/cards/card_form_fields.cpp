/*
 * Builds card entry forms as lists of owned fields bound to session values by name, and supplies
 * checks that such fields can run. A binding looks its name up at each get and set, so fields and
 * checks share state only through those values. read() hands the fields to the form reader in the
 * order they were added. A failed check shows its message in a dialog and returns false.
 */
#include "warehouse/cards/card_form_fields.h"

#include <cmath>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {

// A name with no value reads as a nil Value. Both lambdas hold their own copy of the name, so the
// binding may outlive the caller's string.
console::GetBinding bufferBinding(std::string name) {
  return {[name] {
            const xbase::Value* v = sessionValue(name);
            return v ? *v : xbase::Value();
          },
          [name](const xbase::Value& v) { setValue(name, v); }};
}

// The returned reference stays valid while more fields are added, because the vector moves only
// the owning pointers. An empty check leaves the field's own condition as it was.
screen::FormField& CardForm::add(std::unique_ptr<screen::FormField> field, Check when) {
  if (when) field->when = [when = std::move(when)](screen::FormField&) { return when(); };
  fields_.push_back(std::move(field));
  return *fields_.back();
}

screen::FormField& CardForm::field(int row, int col, std::string buffer, std::string picture, Check valid,
                                   Check when) {
  auto get = std::make_unique<console::Get>(row, col, bufferBinding(buffer), buffer, std::move(picture));
  if (valid) get->setValid([valid = std::move(valid)](console::Get&) { return valid(); });
  return add(std::make_unique<screen::FormField>(std::move(get)), std::move(when));
}

screen::FormField& CardForm::checkBox(int row, int col, std::string buffer, Check when) {
  return add(screen::makeCheckBox(bufferBinding(std::move(buffer)), row, col), std::move(when));
}

screen::FormField& CardForm::dropDown(int row, int col, std::string buffer, screen::DropDownList list, Check when) {
  return add(screen::makeDropDown(std::move(list), bufferBinding(std::move(buffer)), row, col), std::move(when));
}

bool CardForm::read(console::Console& console) {
  std::vector<screen::FormField*> fields;
  for (const auto& f : fields_) fields.push_back(f.get());
  return !screen::readForm(console, fields).escaped;
}

namespace {
bool lastKeyWas(int key) {
  console::Console* console = console::currentConsole();
  return console != nullptr && console->keyboard().lastKey() == key;
}
}  // namespace

bool lastKeyWasEsc() { return lastKeyWas(console::key::Esc); }
bool lastKeyWasUp() { return lastKeyWas(console::key::Up); }

bool refuseWith(std::string_view utf8Message) {
  catalogue::ask(catalogue::polish(utf8Message), {});
  return false;
}

bool filled(std::string_view buffer) {
  const xbase::Value* v = sessionValue(buffer);
  // Zero and false count as empty too, so a numeric buffer holding 0 is refused like a blank text.
  const bool empty = v == nullptr || v->isNil() || (v->isText() && catalogue::trimmed(v->str()).empty()) ||
                     (v->isNumber() && v->num() == 0) || (v->isDate() && v->date().empty()) ||
                     (v->isLogical() && !v->logical());
  if (!empty) return true;
  return refuseWith("Pole musi być wypełnione!");
}

bool limitsAgree(bool stockCard) {
  if (numberValue("R_STANMIN") < 0 || numberValue("R_STANMAX") < 0) return refuseWith("Stan musi być >=0");
  // With A_ROU1 at 3 the tolerance is 0.001: a minimum of 5.0005 against a maximum of 5 passes,
  // 5.002 does not. A maximum of 0 skips the comparison.
  const double precision = 1 / std::pow(10.0, intValue("A_ROU1", 3));
  const double maximum = numberValue("R_STANMAX");
  if (maximum != 0 && numberValue("R_STANMIN") - maximum > precision) {
    refuseWith("Stan maksymalny nie może być mniejszy od minimalnego");
    if (stockCard) return false;
  }
  if (console::Console* console = console::currentConsole(); console && !stockCard) paintStockBar(*console);
  return true;
}

}  // namespace gm::cards
