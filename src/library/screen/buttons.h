// The buttons of forms: OK ("[OK]", ends the form accepting it), Cancel
// ("[Przerwij]", ends it as Esc), action buttons ("[caption]"), check boxes
// ("[X]" / "[ ]" over a logical), radio buttons ("(■)" / "( )" over a
// group number), labels (never entered) and drop-down lists from an array
// ("[label]v"; Space or Tab opens the list one row below the field, or
// above it near the bottom row).
//
// Each maker returns a field for the field reader (form_reader.h); the
// variables are reached through console::GetBinding and must outlive the
// field. Opening a list needs the current console.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/screen/form_field.h"

namespace gm::screen {

using ButtonAction = std::function<void(FormField&)>;

// A button of any kind showing `display()`.
std::unique_ptr<FormField> makeButton(ButtonKind kind, std::function<std::string()> display, ButtonAction action,
                                      int row, int col);
std::unique_ptr<FormField> makeActionButton(std::string_view caption, ButtonAction action, int row, int col);
std::unique_ptr<FormField> makeOkButton(ButtonAction action, int row, int col);
std::unique_ptr<FormField> makeCancelButton(ButtonAction action, int row, int col);
std::unique_ptr<FormField> makeCheckBox(console::GetBinding variable, int row, int col);
// The radio button `choice` of a group whose variable holds the chosen number.
std::unique_ptr<FormField> makeRadioButton(console::GetBinding variable, int choice, int row, int col);
std::unique_ptr<FormField> makeLabel(std::string text, int row, int col);

// A drop-down list's labels and values, and the position (1-based) taken
// when the variable holds none of the values.
struct DropDownList {
  std::vector<std::string> labels;
  std::vector<xbase::Value> values;
  int defaultPosition = 0;
};
// The list's position of the value, 0 when absent.
int dropDownPosition(const DropDownList& list, const xbase::Value& value);
// "[" + label padded to the longest + "]v"; for a value not in the list
// the default label, or "?"s. Showing never changes the variable.
std::string dropDownDisplay(const DropDownList& list, const console::GetBinding& variable);
// Opens the list one row below the field (above it near the bottom row)
// and puts the chosen value into the variable; an empty list beeps.
void editDropDown(const DropDownList& list, const console::GetBinding& variable, FormField& field);
std::unique_ptr<FormField> makeDropDown(DropDownList list, console::GetBinding variable, int row, int col);

}  // namespace gm::screen
