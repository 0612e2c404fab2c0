// Combo fields (button kind 6): a typed code followed by the separator
// character 0xAF and the code's description, shown and edited as one
// field. Keys edit only the code part; Tab (or a secondary click) opens the
// field's list, and every move out of the field first asks the field's
// edit whether the typed code may be left (combo_lists.h gives the edits
// over a table and over an array).
//
// The field's Get reads the display routine's text until something is
// typed or rewritten; entering the field starts again from the display.
// Used by the field reader and the combo functions; one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/screen/form_field.h"

namespace gm::screen {

inline constexpr char kComboSeparator = '\xAF';

// The parts of a combo field's text (the description without the separator).
struct ComboText {
  std::string code;
  std::string description;
};
ComboText splitComboText(std::string_view text);
std::string joinComboText(const ComboText& parts);

// A combo field showing `display()`; `edit` becomes its comboEdit and
// `picture` the picture of the code part.
std::unique_ptr<FormField> makeComboField(std::function<std::string()> display, std::function<bool(FormField&)> edit,
                                          std::string picture, int row, int col);

// The field's text as it stands: the edit buffer while it has the focus.
std::string comboText(const FormField& field);
// Replaces the field's text (and its edit buffer, the cursor on the first place).
void setComboText(FormField& field, const std::string& text);
// Forgets what was typed: the field shows its display routine's text again.
void refreshComboText(FormField& field);
// Applies an editing key to the code part of the focused field; false when
// it is not an editing key.
bool applyComboKey(FormField& field, int key, bool insert);

}  // namespace gm::screen
