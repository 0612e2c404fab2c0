// The modal dialogs of MYALERT: a message with a row of buttons, a timed
// message, and a vertical choice list, each in a dialog window
// (dialog_window.h); the multiple choice is multiple_choice.h. Results are
// the caller's 1-based index of the chosen button or item, 0 for Esc.
//
// MYALERT(text, what, header, initial button, initial item or selection,
// help, row, column, keep screen, trim, alignment, title bar, on top)
// picks the mode from its arguments. ScreenDialogPort puts the questions
// and messages of the lower layers (xbase::DialogPort) through the same
// dialogs. Needs the current console.
#pragma once

#include <string_view>
#include <vector>

#include "library/screen/dialog_window.h"
#include "library/screen/form_field.h"
#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The button of a plain message.
std::string messageButton();

// The text with the single button "Naciśnij ENTER lub ESC".
void showMessage(console::Console& console, std::string_view text);
// The same on the current console (nothing without one).
void showMessage(std::string_view text);

// Buttons in one row; Left/Right (and Up/Down) move with wrap, Home/End,
// a letter chooses the first button starting with it, Enter chooses.
int buttonDialog(console::Console& console, std::string_view text, const std::vector<DialogItem>& buttons,
                 int initial, const DialogOptions& options);
// The text alone for that many seconds, or until a key (0); returns 0.
int timedMessage(console::Console& console, std::string_view text, double seconds, const DialogOptions& options);
// A vertical list of the items below the text (the platform's choice list);
// disabled items are shown but passed over. 0 at once when none is enabled.
int listDialog(console::Console& console, std::string_view text, const std::vector<DialogItem>& items, int initial,
               const DialogOptions& options);

// The fields read in the dialog (with the checks on) below the text; fields
// without positions are placed one per row; fields that do not fit are
// left out. 1, or 0 when the form ended with Esc.
int formDialog(console::Console& console, std::string_view text, std::vector<FormField*> fields,
               const DialogOptions& options);

// The dialog port of a session with a console.
class ScreenDialogPort final : public xbase::DialogPort {
 public:
  explicit ScreenDialogPort(console::Console& console) : console_(console) {}
  int alert(std::string_view text, const std::vector<std::string>& options) override;

 private:
  console::Console& console_;
};

// MYALERT; DLGALERTPROLOG(row, col, height, width, colour, title bar, title)
// and DLGALERTEPILOG(), which open and close a dialog window of the
// caller's (windows stack; the last key survives the close).
void registerAlertFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
