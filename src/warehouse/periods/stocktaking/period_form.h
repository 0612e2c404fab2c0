// A small form of prompted fields for the stocktaking and repricing
// screens: each field edits a memory value through a picture, with a
// check that shows its refusal in a message and keeps the cursor on the
// field. Read on the current console by the screen kit's field reader.
//
// Also the entry checks and the questions both menus share. Used by the
// stocktaking and repricing menus; needs the console; one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/value.h"
#include "warehouse/module/menu_skeleton.h"
#include "warehouse/periods/stocktaking/card_range.h"

namespace gm::stocktaking {

struct PromptedField {
  int row = 0, col = 0;
  std::string prompt;  // PL852
  xbase::Value* value = nullptr;
  std::string picture;
  // The refusal of a value, or none.
  std::function<std::optional<std::string>(const xbase::Value&)> check;
  // Whether the field may be entered now; none: always.
  std::function<bool()> when;
};

// False when the form ended with Esc, or there is no console.
bool readPromptedFields(std::vector<PromptedField> fields);
// The fields read in a dialog box under the text, one per row (their rows
// and columns are not used); false on Esc, or with no console.
bool readPromptedDialog(const std::string& text, std::vector<PromptedField> fields);

// The answer of a dialog-port question with the given options: 1-based, 0 for Esc.
int askUser(const std::string& text, const std::vector<std::string>& options = {});

// USER_RIGHT(level), or the administrator.
bool userRights(int level);
// Refuses the entry with its message in the opening-balance month ("00")
// or without the rights level.
bool refusedEntry(int level);
// A number field's check: above 0.
std::optional<std::string> numberCheck(const xbase::Value& v);
// "T" typed in a T/N field.
bool yes(const xbase::Value& v);
// One round's warehouse and index bounds; none on Esc.
std::optional<CardRange> typedRange(int row, bool warehouseRequired);
// A menu item running `run` (none: not available yet), hidden below the
// rights level.
warehouse::MenuItem periodItem(const char* utf8Text, const char* help, void (*run)(), int level);
// "Proszę potwierdzić wybór kartotek (t,n) " answered "T".
bool confirmedChoice();
// The entry picked from a light-bar menu of the texts at the place, the
// bar starting on entry `initial`: 1-based, 0 for Esc or with no console.
int menuChoice(int row, int col, const std::vector<std::string>& texts, int initial = 1);

}  // namespace gm::stocktaking
