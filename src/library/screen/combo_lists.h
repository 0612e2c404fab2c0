// What combo fields (combo_field.h) show and choose from: a table
// (CBDBDISPLAY, CBDBEDIT) or the rows of an array (CBARDISPLAY, CBAREDIT).
// The variable holds a value (a table's key, an array's value column); the
// field shows the value's code and a blank followed by its description.
//
// Display: a value no entry holds shows itself trimmed as the code with a
// blank description - the display never changes the variable, so a stored
// value the list does not know (yet) is seen as it is, not silently
// replaced; an empty value shows blanks. Edit: on a move out of the field
// the typed code is looked up - found, the variable takes its value; not
// found but required, the not-in-list routine answers (by default
// "Wartość spoza listy" and false); otherwise the typed code is kept. On
// Tab the list opens from the typed code and a choice fills the field.
//
// Table sources put back the work area's order and record. Needs the
// console to edit; one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "library/screen/form_field.h"
#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

class ComboSource {
 public:
  virtual ~ComboSource() = default;
  // The code shown for a value; nullopt when no entry holds it.
  virtual std::optional<std::string> codeOf(const xbase::Value& value) = 0;
  // The value of the entry whose code is the typed one (trimmed).
  virtual std::optional<xbase::Value> valueOfCode(std::string_view code) = 0;
  virtual std::optional<xbase::Value> firstValue() = 0;
  // The description of a value that codeOf finds.
  virtual std::string describe(const xbase::Value& value) = 0;
  // The list, from the typed code on; the chosen value.
  virtual std::optional<xbase::Value> choose(console::Console& console, FormField& field, std::string_view typed) = 0;
};

struct ComboRules {
  bool mustExist = false;
  // Asked when a required code is not found; nullptr: the standard message.
  std::function<bool(FormField&)> notInList;
};

// The field's text for the variable.
std::string comboDisplay(ComboSource& source, const console::GetBinding& variable);
// The edit of the field (its comboEdit): true when the field may be left.
bool editCombo(console::Console& console, FormField& field, ComboSource& source, const console::GetBinding& variable,
               const ComboRules& rules);

// CBDBDISPLAY, CBDBEDIT, CBARDISPLAY, CBAREDIT.
void registerComboFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
