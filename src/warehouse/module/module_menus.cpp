/*
 * Defines the top menus of the run modes, the administration submenu and the data-set switch they
 * share. Each menu supplies a build function to runMenu, whose actions call routines by name, open
 * launchers or submenus, or ask to end work. Choosing a data set also refreshes the frame header,
 * the display widths and the session pictures, so a menu that continues afterwards works with the
 * new set.
 */
#include "warehouse/module/module_menus.h"

#include <cstdio>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/screen_state.h"
#include "library/session/data_set_choice.h"
#include "library/session/module_identity.h"
#include "library/session/password_change.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/card_menus.h"
#include "platform/xbase/program_end.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {

namespace {

using Action = MenuAction;

// Must begin with a number that std::stod can read, as versionText parses it.
const char* const kModuleVersion = "850.011";

void say(const std::string& text) {
  // Without a dialog port the message is dropped silently.
  if (xbase::DialogPort* port = xbase::context().dialogPort()) port->alert(text, {});
}

MenuItem item(const char* utf8Text, const char* utf8Help, Action action, bool hideWithoutRights) {
  return menuItem(utf8Text, utf8Help, std::move(action), hideWithoutRights);
}

// A routine of a higher part of the module, called by name (with a text
// argument when one is given).
Action byName(const char* routine, const char* argument = nullptr) {
  // Both pointers are captured as they are, so pass literals. A null argument gives an empty list,
  // not a list with one empty value: "WYDKART" receives "KM", while "SETUP" receives nothing.
  return [routine, argument](bool&, std::string&, int) {
    xbase::ValueList args;
    if (argument != nullptr) args.emplace_back(argument);
    xbase::functions().call(routine, args);
  };
}

Action passwordChange() {
  return [](bool&, std::string&, int) {
    // The prompts belong to the session run and are looked up at the moment of choice; if there
    // are none, the item does nothing.
    if (session::LoginPrompts* prompts = session::SessionRun::current().prompts) session::changePassword(*prompts);
  };
}


std::string withVersion(const std::string& title) { return title + " " + versionText(); }

// The action owns the definition, which therefore stays valid for the whole nested runMenu. The
// console is held by reference, and the position is taken when the item is chosen.
Action submenu(console::Console& console, MenuDefinition definition) {
  return [&console, definition = std::move(definition)](bool&, std::string&, int) {
    runMenu(console, definition, submenuCall());
  };
}

MenuDefinition cardReportsMenu() {
  // The empty title makes runMenu skip the frame, so the parent's frame stays on the screen behind
  // this submenu.
  return {{}, [] {
            return std::vector<MenuItem>{backItem(), item("1 Kartoteka Magazynowa", "", byName("WYDKART", "KM"), true),
                                         item("2 Kartoteka Produktów", "", byName("WYDKART", "KC"), true)};
          }};
}

}  // namespace

MenuDefinition smallAdministrationMenu() {
  // Users without rights are left with the back item and the module information, the two entries
  // that pass false for hiding.
  return {codepage::pl852("ADMINISTRACJA SYSTEMU"), [] {
            return std::vector<MenuItem>{
                backItem(),
                item("1 Parametry drukarki", "_A_DRUKAR", byName("SETUP"), true),
                item("2 Ustawianie kolorów", "_A_KOLORY", byName("KOLOR"), true),
                item("3 Definiowanie klawiszy", "_A_KLAWISZ", byName("DEFF"), true),
                item("4 Ustawianie hasła", "_A_HASŁO", passwordChange(), true),
                item("5 Parametry dodatkowe", "_A_DOSTĘP", byName("SETUPN"), true),
                item("I Informacja o module", "__INFO",
                     [](bool&, std::string&, int) { say(session::moduleInformation(session::moduleIdentity())); }, false)};
          }};
}

std::string versionText() {
  char text[16];
  // The text 850.011 is read as a number, cut to 850 and divided by 100, giving "8.50"; the digits
  // after the point never reach a title.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<int>(std::stod(kModuleVersion))) / 100);
  return text;
}

MenuAction endOfWorkAction() {
  // When the question is answered no, exit stays false and runMenu shows the menu again. Esc leads
  // here too, because this is the first item of the top menus.
  return [](bool& exit, std::string&, int) { exit = session::endOfWork(); };
}

MenuAction dataSetChoiceAction() {
  // The result is ignored on purpose of the loop: after a cancelled choice the menu simply
  // continues.
  return [](bool&, std::string&, int) { chooseWarehouseDataSet(false); };
}

bool chooseWarehouseDataSet(bool useRememberedChoice) {
  // Returning before anything else is touched leaves header, widths and pictures as they were when
  // no set is chosen.
  if (!session::chooseDataSet({"00_MAG", useRememberedChoice, false})) return false;
  // The header's second row names the chosen set and its department.
  const session::DataSetRecord& chosen = session::DataSetState::current().record();
  screen::FrameHeader& header = screen::screenState().header;
  header.dataSetName = catalogue::rightTrimmed(chosen.name);
  header.branchName = catalogue::rightTrimmed(chosen.departmentName);
  // The pictures are set only after the widths were computed; a failure ends the program with
  // status 1.
  if (!computeDisplayWidthsFromPatternTable()) xbase::endProgram({1});
  setSessionPictures();
  // A close stopped half way holds the card tables until it is finished.
  if (xbase::functions().find("ZAMKNBLOK") != nullptr) {
    const xbase::Value refusal = xbase::functions().call("ZAMKNBLOK", xbase::ValueList{});
    if (!refusal.strOr("").empty()) catalogue::ask(std::string(refusal.strOr("")), {});
  }
  return true;
}

int endWithoutDataSet() {
  session::endOfWork(false);
  return 1;
}

int mainMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{withVersion(codepage::pl852("GOSPODARKA MATERIAŁOWA")), [&console] {
    // Returns an action that keeps its own copy of the letter, so it stays valid after this local
    // helper is gone. Items 1 and 2 differ only in passing 'B' or 'K'.
    const auto cardLauncher = [&console](char letter) {
      return [&console, letter](bool&, std::string&, int) {
        cardMenuLauncher(console, letter, submenuCall());
      };
    };
    return std::vector<MenuItem>{
        item("0 Zakończenie pracy modułu", "__KONIEC", endOfWorkAction(), false),
        item("1 Bilans Otwarcia", "M_BO", cardLauncher('B'), true),
        item("2 Obsługa Kartotek", "M_OK", cardLauncher('K'), true),
        item("3 Obsługa Dokumentów", "M_OD", byName("OBROTY"), true),
        item("4 Przetwarzanie", "M_PRZE",
             [&console](bool&, std::string&, int) { processingLauncher(console, submenuCall()); },
             true),
        item("5 Wybór oddziału/zestawu danych", "__SYSCHOOS", dataSetChoiceAction(), true),
        item("A Administracja", "__ADMINIST",
             [&console](bool&, std::string&, int) { administrationLauncher(console, submenuCall()); },
             true)};
  }};
  return runMenu(console, menu, call);
}

int reportMenu(console::Console& console, MenuCall call) {
  // The title is composed once on entry, while the items are rebuilt on each pass. The end-of-work
  // item and "J" stay visible to users without rights.
  const MenuDefinition menu{withVersion(session::moduleIdentity().longName), [&console] {
    return std::vector<MenuItem>{
        item("0 Zakończenie pracy modułu", "__KONIEC", endOfWorkAction(), false),
        item("1 Zestawienia z kartotek", "Z_KART", submenu(console, cardReportsMenu()), true),
        item("2 Wydruki z obrotów", "Z_OBR", byName("WYDOBR"), true),
        item("3 Wybór oddziału/zestawu danych", "__SYSCHOOS", dataSetChoiceAction(), true),
        item("J Jednolity Plik Kontrolny", "", byName("JPKMAG"), false),
        item("A Administracja systemu", "__ADMINIST", submenu(console, smallAdministrationMenu()), true)};
  }};
  return runMenu(console, menu, call);
}

int jpkMenu(console::Console& console, MenuCall call) {
  // Offers the same actions as reportMenu without the card and turnover reports; the data-set
  // choice answers to "W" here instead of "3".
  const MenuDefinition menu{withVersion(session::moduleIdentity().longName), [&console] {
    return std::vector<MenuItem>{
        item("0 Zakończenie pracy modułu", "__KONIEC", endOfWorkAction(), false),
        item("J Jednolity Plik Kontrolny", "", byName("JPKMAG"), false),
        item("W Wybór oddziału/zestawu danych", "__SYSCHOOS", dataSetChoiceAction(), true),
        item("A Administracja systemu", "__ADMINIST", submenu(console, smallAdministrationMenu()), true)};
  }};
  return runMenu(console, menu, call);
}

void registerModuleMenuFunctions(xbase::FunctionTable& table) {
  // The argument says whether a remembered choice may be used; when it is left out, false applies,
  // as for the menu item.
  table.add("WYBZEST", [](xbase::Args& args) { return xbase::Value(chooseWarehouseDataSet(args[0].logicalOr(false))); },
            xbase::Reach::Program);
}

}  // namespace gm::warehouse
