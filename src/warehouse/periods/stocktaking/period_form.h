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

#include "platform/console/screen.h"
#include "platform/xbase/value.h"
#include "warehouse/module/menu_skeleton.h"
#include "warehouse/periods/stocktaking/card_range.h"

namespace gm::stocktaking {

struct PromptedField {
  int row = 0, col = 0;
  std::string prompt;  // PL852
  xbase::Value* value = nullptr;
  std::string picture;
  // The refusal of a value, or none (an empty text: the check has told the
  // user itself).
  std::function<std::optional<std::string>(const xbase::Value&)> check;
  // Whether the field may be entered now; none: always.
  std::function<bool()> when;
  // The variable whose field lookup (Tab, Alt+F1) the field takes, as the
  // card forms give it ("R_MAGAZYN", "R_SWW"); empty: none.
  std::string lookup;
  // The value as the field keeps it, put into the field before the check
  // (a code right-aligned); none: as typed.
  std::function<xbase::Value(const xbase::Value&)> normalise;
};

// A warehouse-code field (FMAG, with the warehouse lookup): the code typed
// is right-aligned in the field; an empty one is accepted, any other must
// be in the warehouse register. `usersOwn` (MAG_UPR): required, and one
// the user may use.
PromptedField warehouseField(int row, int col, std::string prompt, xbase::Value* value, bool usersOwn = false);

// A box cleared for a form on the current console, in the frame given
// (console::kSingleFrame or kDoubleFrame).
void drawFormBox(const console::Rect& box, std::string_view frame);

// False when the form ended with Esc, or there is no console.
bool readPromptedFields(std::vector<PromptedField> fields);
// The fields read in a dialog box under the text, one per row (their rows
// and columns are not used); false on Esc, or with no console.
bool readPromptedDialog(const std::string& text, std::vector<PromptedField> fields);

// The answer of a dialog-port question with the given options: 1-based, 0 for Esc.
int askUser(const std::string& text, const std::vector<std::string>& options = {});
// The same on the console's buttons with option `initial` preselected (the
// dialog port's question when there is no console).
int chooseOne(const std::string& text, const std::vector<std::string>& options, int initial);

// USER_RIGHT(level), or the administrator.
bool userRights(int level);
// Refuses the entry with its message in the opening-balance month ("00")
// or without the rights level.
bool refusedEntry(int level);
// A number field's check: above 0.
std::optional<std::string> numberCheck(const xbase::Value& v);
// "T" typed in a T/N field.
bool yes(const xbase::Value& v);
// One round of the repricing's choice or cancellation from the row: the
// warehouse - required and the user's when `warehouseRequired` (MAG_UPR),
// else known when given - and the index bounds; none on Esc.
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
