/*
 * Builds the document menus and starts the registers behind them. The launcher prepares the
 * session values and widths, then startRegisters() sets the working or approved set in RODZ_DOK,
 * which the document menu reads to choose its items. From there the kind menus open a register,
 * while other items run named routines or further submenus. Items are made by builder functions
 * handed to the menu definitions, with rights deciding which are hidden. The variables WYBOR and
 * RODZ_DOK are the shared state, so they must be set before a menu is built.
 */
#include "warehouse/module/document_menus.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/program_end.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_register.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_menus.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

// The launcher sets these to 0 before the widths are computed, so each has a number from the
// start. DL_KH is not among those computeDisplayWidths() fills and keeps its 0 there.
constexpr const char* kWidthVariables[] = {"DL_UP", "DL_ZL", "DL_KH", "DL_JM", "DL_MG", "DL_ZM", "DL_U", "DL_D", "DL_FAK",
                                           "DL_S",  "DL_SB", "DL_I",  "DL_C",  "DL_W",  "DL_KP", "DL_O", "DL_RT"};

// An administrator passes for every level, whatever single rights the user holds.
bool hasLevel(int level) {
  const session::UserSession& user = session::UserSession::current();
  return user.isAdministrator() || user.right(level);
}

// An item shown only to a user with the level.
MenuItem itemFor(int level, const char* utf8Text, const char* utf8Help, MenuAction action) {
  MenuItem made = menuItem(utf8Text, utf8Help, std::move(action), false);
  // Rights can only hide an item further: one that menuItem() already marked hidden stays hidden
  // even for a user with the level.
  made.hidden = made.hidden || !hasLevel(level);
  return made;
}

// Gives one character for each position up to 35: 9 gives "9", 10 gives "A", 11 gives "B" and 35
// gives "Z".
std::string kindLetter(int n) { return n < 10 ? std::to_string(n) : std::string(1, static_cast<char>('A' + n - 10)); }

// DOKUMENT: the kind menu of a set, each line opening the register.
int kindMenu(console::Console& console, const std::string& set, MenuCall call) {
  const MenuDefinition menu{{}, [set] {
    // The set and the kind are captured by copy because the returned items outlive the builder
    // call that made them.
    const auto open = [set](std::string kind) {
      return [set, kind](bool&, std::string&, int) { documents::runDocumentRegister(set, kind); };
    };
    std::vector<MenuItem> items{menuItem("0 Powrót ", "", [](bool& exit, std::string&, int) { exit = true; }, false),
                                menuItem("1 Wszystkie dokumenty", "", open("**"), false)};
    const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
    // Counting starts at 2, since 0 and 1 are taken by the two fixed items.
    int letter = 2;
    for (const documents::DocumentKind kind : documents::kAllKinds) {
      const bool last = kind == documents::DocumentKind::IW;
      // IW ignores the enabled test and appears only in the set "O"; the other kinds appear in
      // both sets when enabled. A skipped kind uses up no letter, so the numbering has no gaps:
      // with the first kind disabled, the second one gets "2".
      if (last ? set != "O" : !symbols.enabled(kind)) continue;
      const std::string code(documents::kindCode(kind));
      MenuItem item{kindLetter(letter++) + " " + symbols.nameOf(code), "", open(code), false};
      items.push_back(std::move(item));
    }
    return items;
  }};
  return runMenu(console, menu, call);
}

// ZB_INI: the text-file menu.
MenuAction textFileMenu(console::Console& console) {
  // The action keeps a reference to the console, which must therefore outlive the menu holding the
  // action.
  return [&console](bool&, std::string&, int) {
    const MenuDefinition menu{
        session::moduleIdentity().shortName + codepage::pl852(" - Konwersja dokumentów ze Zbiorów Tekstowych"), [] {
          return std::vector<MenuItem>{
              backItem(),
              itemFor(5, "1 Wczytanie  dokumentów ze zbioru tekstowego", "", routineAction("ZBINIWE")),
              itemFor(5, "2 Przesłanie dokumentów do zbioru tekstowego", "", routineAction("ZBINIWY"))};
        }};
    runMenu(console, menu, submenuCall());
  };
}

// KSIEDOK: the approval menu, a submenu of the document menu like the
// others.
MenuAction approvalMenu(console::Console& console) {
  return [&console](bool&, std::string&, int) {
    const MenuDefinition menu{{}, [] {
      // Approval of the whole warehouse passes arguments to KSIEG_ZB, so it calls the function
      // itself, while the list variant goes through routineAction(). The two also need different
      // levels, 2 and 5.
      const MenuAction wholeWarehouse = [](bool&, std::string&, int) {
        xbase::functions().call("KSIEG_ZB", {Value(true), Value("")});
      };
      return std::vector<MenuItem>{backItem(), itemFor(2, "1 wg Magazynu", "", wholeWarehouse),
                                   itemFor(5, "2 wg Listy   ", "", routineAction("KSIE_LI"))};
    }};
    runMenu(console, menu, submenuCall());
  };
}

// Under the mode letters "r" and "o" the document menu is the module's
// first menu: it ends the work and offers the data-set choice and the
// administration.
bool firstMenuOfTheModule() {
  // The comparison is case-sensitive. documentMenuLauncher() sets WYBOR to the capital "R", so the
  // menu it opens is not a first menu and gets the back item instead of the end of work.
  const std::string mode = documents::textValue("WYBOR");
  return mode == "r" || mode == "o";
}

// The items the first menu adds, the data-set choice numbered `dataSetItem`
// and offered only when the data set names a department.
void addModuleItems(console::Console& console, std::vector<MenuItem>& items, const char* dataSetItem) {
  MenuItem dataSet = itemFor(5, dataSetItem, "", dataSetChoiceAction());
  // Two conditions hide this item, the missing level or a blank department symbol; either is
  // enough.
  dataSet.hidden = dataSet.hidden || catalogue::trimmed(session::DataSetState::current().record().departmentSymbol).empty();
  items.push_back(std::move(dataSet));
  items.push_back(itemFor(5, "A Administracja", "",
                          [&console](bool&, std::string&, int) {
                            administrationLauncher(console, submenuCall());
                          }));
}

// USTAW_M0: the document menu of the set RODZ_DOK names; each set's menu
// leads to the kind menu of the other set too (DOKUM_ZM).
int documentMenu(console::Console& console, MenuCall call) {
  const std::string title = session::moduleIdentity().shortName + codepage::pl852(" - Obsługa Dokumentów ") + versionText();
  const MenuDefinition menu{title, [&console] {
    const auto kinds = [&console](const char* set) {
      // Only the pointer to the set name is captured, so kinds() must be given string literals, as
      // it is below.
      return [&console, set](bool&, std::string&, int) { kindMenu(console, set, submenuCall()); };
    };
    const MenuAction chooseWarehouse = [](bool&, std::string&, int) { documents::chooseRegisterWarehouse(); };
    // Evaluated inside the builder, as is RODZ_DOK below, so the items follow the values in force
    // when the list is built.
    const bool first = firstMenuOfTheModule();
    std::vector<MenuItem> items{first ? menuItem("0 Zakończenie pracy modułu", "__KONIEC", endOfWorkAction(), false)
                                      : backItem()};
    if (documents::textValue("RODZ_DOK") == "O") {
      items.insert(items.end(), {itemFor(4, "1 Dokumenty zatwierdzone", "", kinds("O")),
                                 itemFor(5, "2 Dokumenty robocze", "", kinds("D")),
                                 itemFor(5, "3 Wybór magazynu", "", chooseWarehouse),
                                 itemFor(5, "4 Obsługa zbiorów tekstowych", "", textFileMenu(console)),
                                 itemFor(5, "5 Obsługa raportów o zmianie cen w KP", "", routineAction("RAPZMC"))});
      // The item number is part of the text and follows the last one in the list above: 6 after
      // five items here, 7 after six in the other set. Adding an item means renumbering it.
      if (first) addModuleItems(console, items, "6 Wybór zestawu danych");
      return items;
    }
    items.insert(items.end(), {itemFor(5, "1 Dokumenty robocze", "", kinds("D")),
                               itemFor(2, "2 Zatwierdzenie Zbioru Dokumentów", "", approvalMenu(console)),
                               itemFor(4, "3 Dokumenty zatwierdzone", "", kinds("O")),
                               itemFor(5, "4 Wybór magazynu", "", chooseWarehouse),
                               itemFor(4, "5 Obsługa zbiorów tekstowych", "", textFileMenu(console)),
                               itemFor(5, "6 Obsługa raportu o zmianie cen w KP", "", routineAction("RAPZMC"))});
    if (first) addModuleItems(console, items, "7 Wybór zestawu danych");
    return items;
  }};
  return runMenu(console, menu, call);
}

}  // namespace

void documentMenuLauncher(console::Console& console, MenuCall call) {
  // Stands before the private declarations because an xBase PRIVATE belongs to the routine that
  // declares it and ends when that routine returns.
  const xbase::Routine routine("OBROTY");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("RODZ_DOK", Value("D"));
  memvars.declarePrivate("FL_WZ", Value(false));
  memvars.declarePrivate("ZN", Value(0));
  for (const char* name : kWidthVariables) documents::setValue(name, Value(0));
  documents::setValue("WYBOR", Value("R"));
  // The registers cannot be laid out without the widths, so a pattern table that fails to open or
  // lacks a required field ends the program with code 1.
  if (!computeDisplayWidthsFromPatternTable()) xbase::endProgram({1});
  // computeDisplayWidths() sets MC only if MKCMC exists; this assignment is made in either case.
  documents::setValue("MC", Value(documents::textValue("MKCMC")));
  screen::drawFrame(console, "", session::moduleIdentity().statusText);
  startRegisters(console, "D", call);
}

void startRegisters(console::Console& console, const std::string& set, MenuCall call) {
  const xbase::Routine routine("START_REJ");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // Hides the RODZ_DOK of a caller, such as the "D" of documentMenuLauncher(), until this routine
  // returns, so a nested start for the other set leaves the outer menu's set unchanged.
  memvars.declarePrivate("RODZ_DOK", Value(set));
  // No warehouse chosen yet in this module session.
  memvars.declarePrivate("T_WYR");
  // Hides the outer T_MAGAZYN, which the width computation may have filled with blanks.
  memvars.declarePrivate("T_MAGAZYN");
  documentMenu(console, call);
}

void registerDocumentMenuFunctions(xbase::FunctionTable& table) {
  table.add("OBROTY", [](xbase::Args&) {
    if (console::Console* console = console::currentConsole()) documentMenuLauncher(*console, submenuCall());
    return Value();
  }, xbase::Reach::Program);
  // Arguments that hold no usable value are replaced: set "D", top 3, left 2. Without a current
  // console nothing is shown and the call returns an empty value.
  table.add("START_REJ", [](xbase::Args& a) {
    if (console::Console* console = console::currentConsole())
      startRegisters(*console, std::string(a[0].strOr("D")),
                     {false, 0, static_cast<int>(a[1].numOr(3)), static_cast<int>(a[2].numOr(2))});
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::warehouse
