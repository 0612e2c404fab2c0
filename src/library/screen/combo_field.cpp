#include "library/screen/combo_field.h"

#include <optional>

#include "library/screen/field_clipboard.h"
#include "platform/console/edit_buffer.h"
#include "platform/console/keys.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

namespace key = console::key;
using xbase::Value;

// The combo's text: typed or rewritten text while it is held, else the
// display routine's; assigning NIL lets go of the held text.
console::GetBinding comboBinding(std::function<std::string()> display) {
  auto held = std::make_shared<std::optional<std::string>>();
  return console::GetBinding{[held, display = std::move(display)] { return Value(held->value_or(display())); },
                             [held](const Value& value) {
                               if (value.isText()) *held = value.str();
                               else held->reset();
                             }};
}

// Applies one key to a buffer; false when the key does not edit.
bool edit(console::EditBuffer& buffer, int code, bool insert) {
  switch (code) {
    case key::Left: buffer.left(); return true;
    case key::Right: buffer.right(); return true;
    case key::Home: buffer.home(); return true;
    case key::End: buffer.end(); return true;
    case key::CtrlLeft: buffer.wordLeft(); return true;
    case key::CtrlRight: buffer.wordRight(); return true;
    case key::Backspace: buffer.backspace(); return true;
    case key::CtrlBackspace: buffer.deleteWordLeft(); return true;
    case key::Del: buffer.deleteAtCursor(); return true;
    case key::CtrlDel: buffer.deleteWordRight(); return true;
    case key::CtrlY: buffer.clearToEnd(); return true;
    default:
      if (code < 32 || code > 255) return false;
      buffer.type(static_cast<unsigned char>(code), insert);
      return true;
  }
}

}  // namespace

ComboText splitComboText(std::string_view text) {
  const auto separator = text.find(kComboSeparator);
  if (separator == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, separator)), std::string(text.substr(separator + 1))};
}

std::string joinComboText(const ComboText& parts) { return parts.code + kComboSeparator + parts.description; }

std::unique_ptr<FormField> makeComboField(std::function<std::string()> display, std::function<bool(FormField&)> edit,
                                          std::string picture, int row, int col) {
  auto field = std::make_unique<FormField>(std::make_unique<console::Get>(row, col, comboBinding(std::move(display)), ""));
  field->button = ButtonKind::Combo;
  field->comboEdit = std::move(edit);
  field->comboPicture = std::move(picture);
  return field;
}

std::string comboText(const FormField& field) {
  const console::Get& get = *field.get;
  return get.hasFocus() ? get.buffer().text() : std::string(get.value().strOr(""));
}

void setComboText(FormField& field, const std::string& text) {
  field.get->setValue(Value(text));
  if (field.get->hasFocus()) field.get->reset();
}

void refreshComboText(FormField& field) {
  field.get->setValue(Value());
  if (field.get->hasFocus()) field.get->reset();
}

bool applyComboKey(FormField& field, int code, bool insert) {
  console::Get& get = *field.get;
  if (!get.hasFocus()) return false;
  ComboText parts = splitComboText(get.buffer().text());
  const xbase::Picture picture = xbase::parsePicture(field.comboPicture);
  console::EditBuffer typed('C', picture.mask, picture.has('!'), parts.code);
  typed.moveTo(get.buffer().pos());
  if (code == key::CtrlU) {
    refreshComboText(field);
    return true;
  }
  if (!edit(typed, code, insert)) return false;
  parts.code = typed.text();
  setComboText(field, joinComboText(parts));
  moveCursorTo(get, typed.pos());  // back where the key left it
  return true;
}

}  // namespace gm::screen
