/*
 * Puts the period closes within reach of programs that call routines by name, and builds the
 * processing menu that offers them to the user. A menu item either runs a C++ routine directly or
 * calls another routine through the function table. Registration only stores the handlers; a close
 * starts when its name is called or its item is chosen.
 */
#include "warehouse/periods/close/close_functions.h"

#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/module/menu_skeleton.h"
#include "warehouse/module/module_menus.h"
#include "warehouse/periods/close/file_check.h"
#include "warehouse/periods/close/month_close.h"
#include "warehouse/periods/close/stopped_close.h"
#include "warehouse/periods/close/year_close.h"

namespace gm::periods {
namespace {

using warehouse::MenuAction;
using warehouse::MenuItem;

MenuAction call(void (*routine)()) {
  return [routine](bool&, std::string&, int) { routine(); };
}

// A menu of a later part reached by name, opened at the item's row.
MenuAction byName(const char* routine) {
  // The name is looked up when the item is chosen, not when the menu is built, so the order in
  // which routines are registered does not matter here.
  return [routine](bool&, std::string&, int) {
    xbase::functions().call(routine, xbase::ValueList{});
  };
}

// Supplies the console prompts that closeYear takes as an argument, which gives it the plain
// signature call() accepts.
void closeYearOnConsole() { closeYear(consoleCounterPrompts()); }

// PRZEMENI: the processing menu; the number of the last item chosen.
int processingMenu(int top, int left) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 0;
  const warehouse::MenuDefinition menu{"PRZETWARZANIE " + warehouse::versionText(), [] {
    MenuItem repricing = warehouse::menuItem("4 Przeszacowanie stanów", "PC", byName("PCMENI"), true);
    // Visibility is decided each time the item list is built, from the price setting at that
    // moment.
    repricing.hidden = cards::pricesHidden();
    return std::vector<MenuItem>{warehouse::backItem(),
                                 warehouse::menuItem("1 Zamknięcie miesiąca", "Z_MC", call(closeMonth), true),
                                 warehouse::menuItem("2 Zamknięcie roku", "Z_ROK", call(closeYearOnConsole), true),
                                 warehouse::menuItem("3 Inwentaryzacja", "IW", byName("IWMENI"), true), repricing};
  }};
  return warehouse::runMenu(*console, menu, {false, 0, top, left});
}

}  // namespace

void registerPeriodCloseFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  // Without numeric arguments the menu opens at row 3, column 2; with no console the result is 0.
  table.add("PRZEMENI", [](Args& a) {
    return Value(double(processingMenu(static_cast<int>(a[2].numOr(3)), static_cast<int>(a[3].numOr(2)))));
  }, Reach::Program);
  table.add("ZAMMC", [](Args&) { closeMonth(); return Value(); }, Reach::Program);
  // A missing or non-numeric argument reaches the check as -1.
  table.add("ZAMKNBLOK", [](Args& a) { return Value(cardTablesRefusal(static_cast<int>(a[0].numOr(-1)))); },
            Reach::Program);
  registerYearCloseFunctions(table);
  registerFileCheckFunctions(table);
}

}  // namespace gm::periods
