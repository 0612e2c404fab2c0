// The skeleton every menu of the module follows: the items are built afresh
// on each pass (an item hidden for lack of rights keeps its place, so the
// indexes stay parallel), the saved screen is put back, the information
// box and the frame title are drawn, the position is clamped to the screen
// and the light-bar menu runs; Esc counts as the first item ("0 ..."). The
// chosen item's action gets the exit flag, its text and its index; the menu
// returns the index once an action set the flag. MENUDATA, CHECKMENUPOS
// and INFOPROGRAMU.
//
// Needs the console; one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace gm::warehouse {

struct MenuItem {
  std::string text;  // PL852, begins with its selection character
  std::string helpKey;
  std::function<void(bool& exit, std::string& text, int index)> action;
  bool hidden = false;
};

struct MenuCall {
  bool showInformation = false;
  int positionMode = -1;
  int top = 0;
  int left = 0;
};

struct MenuDefinition {
  std::string title;  // the frame title; empty: the frame stays as it is
  std::function<std::vector<MenuItem>()> build;
};

// MENUDATA: mode -1 puts the menu at row 3, column 2; another mode one row
// lower plus the mode and ten columns right of the given position.
void menuPosition(int& top, int& left, int mode);

// CHECKMENUPOS: keeps the menu of these texts inside the screen.
void clampMenuPosition(int& top, int& left, const std::vector<std::string>& texts);

// INFOPROGRAMU: the data set, module, user and access level at the bottom
// right.
void drawInformationBox(console::Console& console);

int runMenu(console::Console& console, const MenuDefinition& menu, MenuCall call);

// The call of a submenu that an item of the running menu opens: MENUDATA
// places it from that menu's position (one row lower, ten columns right),
// whichever item opened it.
MenuCall submenuCall();

// The first item of a submenu: "0 Powrót".
MenuItem backItem();

using MenuAction = std::function<void(bool& exit, std::string& text, int index)>;

// The user may not use the module's functions: no access level of 5 or
// better, and not the administrator " 0".
bool menuRightsMissing();
// An item of UTF-8 text and help key; with `hideWithoutRights` hidden from
// a user whose rights are missing (menuRightsMissing) - or whose `hidden`
// test holds.
MenuItem menuItem(const char* utf8Text, const char* utf8Help, MenuAction action, bool hideWithoutRights);
// The message of a function not in this version, and the action showing it.
// The action calling a routine of a higher part of the module by name;
// without it the item says it is not available.
MenuAction routineAction(const char* routine);

}  // namespace gm::warehouse
