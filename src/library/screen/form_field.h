// A field of a form read by the field reader (form_reader.h): the console's
// field editor with the extras the system attaches to every field - help
// topic, prompt and description, the valid-key check, the lookup/default
// value routine, and for buttons their kind, action and current value.
//
// Plain fields edit a variable through their Get; a button's Get shows its
// display text (its binding reads the text and ignores writes) and the
// reader handles its keys itself. Fields are owned by the caller and must
// outlive the read. One thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/get.h"
#include "platform/xbase/value.h"

namespace gm::screen {

// The button kinds; the numbers are the kinds of BUTTONNEW.
enum class ButtonKind { Action = 0, Cancel = 1, Ok = 2, CheckBox = 3, DropDown = 4, Radio = 5, Combo = 6, Label = 7 };

struct FormField {
  explicit FormField(std::unique_ptr<console::Get> editor) : get(std::move(editor)) {}

  std::unique_ptr<console::Get> get;
  // Asked before the field is entered (the pre-validation); false passes
  // it over. The reader owns the Get's own `when`.
  std::function<bool(FormField&)> when;
  std::string helpName;     // help topic; the variable's name by default
  std::string prompt;       // written left of the field
  std::string description;  // written right of the field
  // Asked after every editing key; false rejects the key.
  std::function<bool(FormField&)> validKey;
  // The lookup (false) or default (true) of the value (Tab/Alt+F1, Ctrl+F1).
  std::function<void(FormField&, bool asDefault)> valueRoutine;
  std::optional<ButtonKind> button;
  // What pressing the button does.
  std::function<void(FormField&)> action;
  // A combo field's edit (combo_field.h): runs on Tab to open its list and
  // before the field is left by a move (the exit state already set); false
  // keeps the field.
  std::function<bool(FormField&)> comboEdit;
  std::string comboPicture;  // the picture of a combo field's code part
  xbase::Value current;  // a button's or list's current value
  // The xBase field object holding this field, when it was made by one.
  std::weak_ptr<xbase::Object> owner;
};

}  // namespace gm::screen
