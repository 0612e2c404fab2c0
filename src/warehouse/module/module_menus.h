// The menus of the module's run modes: the main menu GMX of the full
// module, the report-only menu WYMENI with its card-reports submenu WK, the
// JPK-only menu WYJPK and the small administration submenu ADMINI. Items
// the user's rights do not allow are hidden (the administrator " 0" sees
// all); items whose functions are not in this version say so in one
// message. WYBZEST, the switch of the data set.
//
// Need the console and a logged-in session; one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

// WERSJA: the version shown in titles ("8.50").
std::string versionText();

// WYBZEST: the data-set choice for class "00_MAG" and the display widths;
// the header rows then name the chosen set and its department. False when
// no set was chosen. A pattern table without a required field
// ends the program (xbase::endProgram).
bool chooseWarehouseDataSet(bool useRememberedChoice);

// The end of a run whose data-set choice after the login failed: the
// session's entries removed and its logout written as at the end of work,
// without the question; the program's status of a failure.
int endWithoutDataSet();

// The item actions of the first menus: the end-of-work question, which
// closes the menu when it answers yes, and WYBZEST without argument.
MenuAction endOfWorkAction();
MenuAction dataSetChoiceAction();

int mainMenu(console::Console& console, MenuCall call);    // GMX
int reportMenu(console::Console& console, MenuCall call);  // WYMENI
int jpkMenu(console::Console& console, MenuCall call);     // WYJPK
// ADMINI: the small administration submenu of the card and report menus.
MenuDefinition smallAdministrationMenu();

// WYBZEST.
void registerModuleMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
