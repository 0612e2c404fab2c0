// The reusable checks of form fields (post-validation routines). Each
// returns true when the value passes; a failure beeps and shows its message
// in a modal message dialog: "Pole musi być wypełnione!" (or the given
// message), "Niedozwolony znak: "…"", "Wartość spoza listy". The value-list
// check (ISVALVALID) offers a choice of the allowed values instead.
//
// Needs the current console for the messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// A failed check: a beep and the message; false.
bool refuse(console::Console& console, std::string_view message);

// NKONTRW: the value must not be empty.
bool checkFilled(console::Console& console, const xbase::Value& value, std::string_view message = {});
// NKONTRS: the trimmed text holds none of `forbidden`, "@", "?", '"' and "'".
bool checkCharacters(console::Console& console, std::string_view text, std::string_view forbidden);
// NOTINLIST: the message; always false.
bool notInList(console::Console& console);

// Labels of a fixed value list begin with the one-character code they describe.
struct ValueList {
  std::string title;
  std::vector<std::string> labels;
  std::vector<xbase::Value> values;
};
// RETVALVALID: the label of the value without its first character, padded
// to the longest label less one; blanks when the value is not listed.
std::string valueLabel(const ValueList& list, const xbase::Value& value);
// ISVALVALID: the field's value must be listed; a field left with a listed
// value passes at once, otherwise a choice of the labels puts the chosen
// value into the field (Esc: false). With `show` the label is written one
// column right of the field in C_1.
bool checkValueListed(console::Console& console, FormField& field, const ValueList& list, bool show);

// SPR_SC: the directory entry field's check (library/catalogue/paths.h)
// on the field: its text is put through PATHSLASH, padded to its width and
// shown; with `check`, an inaccessible directory is refused with its message.
bool checkDirectoryField(FormField& field, bool check);

// NOTINLIST, SPR_SC (on the active field) and the text-level checks for
// xBase callers.
void registerFieldCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
