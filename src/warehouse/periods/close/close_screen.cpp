/*
 * Draws the progress of a close on the current console, looking the console up on every call and
 * returning quietly when there is none. Only the line function refreshes the screen itself.
 */
#include "warehouse/periods/close/close_screen.h"

#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"

namespace gm::periods {

void showCloseText(int row, int col, std::string_view pl852) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  console->screen().write(row, col, std::string(pl852), console->colors().standard);
}

void showCloseLine(int row, std::string_view utf8) {
  // The text is converted before it is padded, so the width counts characters of the single-byte
  // code page and not UTF-8 bytes; 76 columns from column 2 overwrite a longer earlier line.
  showCloseText(row, 2, catalogue::padded(catalogue::polish(utf8), 76));
  if (console::Console* console = console::currentConsole()) console->refresh();
}

void showCloseFrame(std::string_view utf8Title, std::string_view status) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  screen::drawFrame(*console, catalogue::polish(utf8Title), status);
}

void showCloseTime(int row, std::string_view label) {
  showCloseText(row, 60, std::string(label) + " " + xbase::localTimeText("%H:%M:%S"));
}

void dropTypedAhead() {
  if (console::Console* console = console::currentConsole()) console->keyboard().clear();
}

}  // namespace gm::periods
