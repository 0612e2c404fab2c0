// The field reader (READMODAL): reads a form of fields and buttons in turn.
// Prompts are written left of the fields and descriptions right of them
// (the positions are given back when the read ends, so a form can be read
// again). Plain fields are edited by the console's field editor; the
// valid-key check runs after every editing key; Tab or Alt+F1 runs the
// field's lookup, Ctrl+F1 its default, and the field stays current (a field
// without a lookup keeps what was typed, and Ctrl+F1 puts back the value it
// came with); the selection and clipboard keys and
// the secondary-click menu are field_clipboard.h's. Buttons take Space (and
// a click) to act, Enter to go on, PgUp/PgDn to end the form; OK ends it as
// PgDn does, Cancel as Esc does. Combo fields (combo_field.h) edit their
// code part; Tab or a secondary click opens their list, and every move out
// of one asks its edit first. A click on another field or button goes
// there; on the current button it presses it, on the current field it
// moves the cursor. With the check flag, ending the form validates every
// field first and stops on the first that fails, and a jump (a click,
// SETNEXTPOS) stops on the first field passed over whose check fails.
//
// Reads nest: a key handler or a check may open a dialog with its own form.
// READKILL, UPDATED and GETACTIVE reach the innermost read. Needs the
// current console; the fields must outlive the read.
#pragma once

#include <string_view>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/console/console.h"

namespace gm::screen {

struct FormOptions {
  int rowOffset = 0;
  int colOffset = 0;
  bool check = false;
};

struct FormResult {
  bool updated = false;  // some field's value was assigned
  bool escaped = false;  // the form ended with Esc (or Cancel)
};

FormResult readForm(console::Console& console, const std::vector<FormField*>& fields, const FormOptions& options = {});

// The innermost running read: end it as Esc does; whether it assigned any
// field; its active field (nullptr outside a read).
void killRead();
// Leaves the current field of the innermost read for field n (1-based).
void jumpToField(int n);
bool lastReadUpdated();
FormField* activeField();
// Field n (1-based) of the innermost read, or nullptr.
FormField* readField(int n);
// The field of the innermost read whose variable has the name (upper
// case), or nullptr.
FormField* readFieldNamed(std::string_view name);

}  // namespace gm::screen
