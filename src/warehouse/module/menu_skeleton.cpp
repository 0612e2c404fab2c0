/*
 * Runs a menu as a loop that rebuilds its items, redraws the screen, lets the user choose and
 * performs the chosen action until one asks to leave. While an action runs, the menu's place is
 * stored in the xbase context, where submenuCall reads it so that a nested runMenu opens beside
 * its parent. The helpers build items, test rights and work out positions.
 */
#include "warehouse/module/menu_skeleton.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/text_box.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/codepage/unicode.h"

namespace gm::warehouse {

namespace {

using catalogue::trimmed;

// Where the innermost running menu stands, for the submenus its items open.
struct RunningMenuPlace {
  // The context supplies this object as an extension; its starting values equal the place of mode
  // -1, so submenuCall has a usable position even when no action is running.
  explicit RunningMenuPlace(xbase::Context&) {}
  int top = 3;
  int left = 2;
};

// The place of a menu while one of its actions runs.
class ScopedMenuPlace {
 public:
  // The old place is saved before the new one is written, and the destructor puts it back even
  // when the action throws. Nested menus thus unwind in order. place_ must stay declared before
  // the two saved values, which are read through it.
  ScopedMenuPlace(int top, int left)
      : place_(xbase::context().extension<RunningMenuPlace>()), outerTop_(place_.top), outerLeft_(place_.left) {
    place_.top = top;
    place_.left = left;
  }
  ~ScopedMenuPlace() {
    place_.top = outerTop_;
    place_.left = outerLeft_;
  }
  ScopedMenuPlace(const ScopedMenuPlace&) = delete;
  ScopedMenuPlace& operator=(const ScopedMenuPlace&) = delete;

 private:
  RunningMenuPlace& place_;
  int outerTop_;
  int outerLeft_;
};

}  // namespace

void menuPosition(int& top, int& left, int mode) {
  if (mode == -1) {
    top = 3;
    left = 2;
    return;
  }
  // For example, mode 0 moves a parent place of 3, 2 to 4, 12.
  top += 1 + mode;
  left += 10;
}

// The three extra rows and columns leave room around the texts. On a 25 by 80 screen, ten texts of
// at most 30 characters limit top to 24 - 13 = 11 and left to 79 - 33 = 46. A hidden item's empty
// text still counts as a row.
void clampMenuPosition(int& top, int& left, const std::vector<std::string>& texts) {
  std::size_t longest = 0;
  for (const std::string& text : texts) longest = std::max(longest, text.size());
  top = std::min(top, console::Screen::kRows - 1 - (static_cast<int>(texts.size()) + 3));
  left = std::min(left, console::Screen::kCols - 1 - (static_cast<int>(longest) + 3));
}

void drawInformationBox(console::Console& console) {
  constexpr int kWidth = 35;
  const session::DataSetRecord& set = session::DataSetState::current().record();
  const session::UserSession& user = session::UserSession::current();
  const std::vector<std::string> lines = {
      set.text(7), set.text(8), set.text(9),
      codepage::pl852("Moduł: ") + session::moduleIdentity().shortName,
      trimmed(user.user.name) + " (" + user.user.number + ")",
      codepage::pl852("Poziom uprawnień: ") + std::to_string(user.level())};
  const int bottom = console::Screen::kRows - 1 - 2;
  const int right = console::Screen::kCols - 1 - 4;
  // The corners lie one cell outside the text: with 25 rows, bottom is 22 and top 15, leaving rows
  // 16 to 21 for the six lines.
  const console::Rect box{bottom - static_cast<int>(lines.size()) - 1, right - kWidth - 1, bottom, right};
  screen::drawLinesBox(console, box, lines, "C_I", "N/W");
}

int runMenu(console::Console& console, const MenuDefinition& menu, MenuCall call) {
  if (!session::UserSession::current().loggedIn()) return 0;
  const console::SavedRegion saved = console.screen().save(console::Screen::kFull);
  int top = call.top;
  int left = call.left;
  // Modes other than -1 are treated as 0 here, so they shift by one row and ten columns.
  menuPosition(top, left, call.positionMode == -1 ? -1 : 0);
  int chosen = 1;
  for (;;) {
    std::vector<MenuItem> items = menu.build();
    xbase::ValueList texts;
    xbase::ValueList helps;
    std::vector<std::string> shown;
    for (const MenuItem& item : items) {
      // A hidden item goes in as an empty value instead of being left out, so the returned index
      // still fits the items vector.
      texts.push_back(item.hidden ? xbase::Value() : xbase::Value(item.text));
      helps.push_back(xbase::Value(item.helpKey));
      shown.push_back(item.hidden ? std::string() : item.text);
    }
    console.screen().restore(saved);
    if (!menu.title.empty()) screen::drawFrame(console, menu.title, session::moduleIdentity().statusText);
    if (call.showInformation) drawInformationBox(console);
    // Clamping works on copies, so a long list in one pass does not shift the menu for the next.
    int row = top;
    int col = left;
    clampMenuPosition(row, col, shown);
    chosen = screen::verticalMenu(console, row, col, xbase::Value::makeArray(std::move(texts)), chosen, "",
                                  xbase::Value::makeArray(std::move(helps)));
    // Leaving without a choice selects the first item, so build must return at least one item and
    // put the way out first.
    if (chosen <= 0) chosen = 1;
    MenuItem& item = items[static_cast<std::size_t>(chosen - 1)];
    bool exit = false;
    if (item.action) {
      // The clamped place is recorded, so submenus follow what is on the screen.
      const ScopedMenuPlace place(row, col);
      item.action(exit, item.text, chosen);
    }
    if (exit) {
      console.screen().restore(saved);
      return chosen;
    }
  }
}

MenuCall submenuCall() {
  const RunningMenuPlace& place = xbase::context().extension<RunningMenuPlace>();
  return {false, 0, place.top, place.left};
}

MenuItem backItem() {
  return {"0 " + codepage::pl852("Powrót"), codepage::pl852("__POWRÓT"),
          [](bool& exit, std::string&, int) { exit = true; }, false};
}

bool menuRightsMissing() {
  const session::UserSession& session = session::UserSession::current();
  return !session.right(5) && !session.isAdministrator();
}

// Both texts must arrive as UTF-8, since they are converted here; already converted text would be
// converted twice.
MenuItem menuItem(const char* utf8Text, const char* utf8Help, MenuAction action, bool hideWithoutRights) {
  return {codepage::pl852(utf8Text), codepage::pl852(utf8Help), std::move(action), hideWithoutRights && menuRightsMissing()};
}

MenuAction routineAction(const char* routine) {
  // The pointer is stored, not the characters, so the routine name must outlive the action.
  return [routine](bool&, std::string&, int) {
    xbase::functions().call(routine, xbase::ValueList{});
  };
}

}  // namespace gm::warehouse
