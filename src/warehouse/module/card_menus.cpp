/*
 * Builds the menus for cards, opening balance, code tables and administration, and prepares the
 * session they run in. The entries start a session, choose a data set and then show a menu; the
 * launchers do the preparation for a menu inside a running session. Both meet in the same menu
 * functions, which read the variable WYBOR to tell whether they are the top menu, and hide lines
 * by the user's rights. Preparation has to come before the frame is drawn, since it sets the
 * status text shown there.
 */
#include "warehouse/module/card_menus.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "library/screen/lookup_keys.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/program_end.h"
#include "warehouse/admin/code_table_group.h"
#include "warehouse/admin/table_maintenance.h"
#include "warehouse/cards/bulk_card_deletion.h"
#include "warehouse/cards/card_family.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/maintenance_menus.h"
#include "warehouse/module/module_menus.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

constexpr int kModuleNumber = 5;

// The three tests want a small letter. The capitals "A" and "P" that launchers here store in WYBOR
// do not match, so a menu opened that way offers a way back instead of the end of work.
bool cardsRunMode() { return cards::textValue("WYBOR") == "k"; }
bool administrationRunMode() { return cards::textValue("WYBOR") == "a"; }
bool balanceRunMode() { return cards::textValue("WYBOR") == "b"; }

// The action keeps the console by reference and the two texts as pointers, so it needs a console
// that outlives the menu and texts that last, such as the literals passed here.
MenuAction cardRegister(console::Console& console, const char* mode, const char* table) {
  return [&console, mode, table](bool&, std::string&, int) { cards::runCardRegister(console, "KA", mode, table); };
}

MenuItem firstItem(bool endOfWork) {
  if (!endOfWork) return backItem();
  // exit takes the answer of endOfWork(), so when that is false the action does not ask the menu
  // to close.
  return menuItem("0 Zakończenie pracy modułu", "__KONIEC",
                  [](bool& exit, std::string&, int) { exit = session::endOfWork(); }, false);
}

// Can hide a line but never bring one back: an item already hidden stays so when shown is true.
// Calls can therefore be nested, and the line then needs every condition.
MenuItem hiddenUnless(MenuItem item, bool shown) {
  item.hidden = item.hidden || !shown;
  return item;
}

std::string titled(const char* utf8) { return codepage::pl852(utf8) + " " + versionText(); }

// Whether the installation keeps its data sets in departments: the chosen
// set names one.
bool installationHasDepartments() {
  return !catalogue::trimmed(session::DataSetState::current().record().departmentSymbol).empty();
}

// What KARTMENU and GMKA1 do before their menus: the family's variables,
// the widths, the month and the status text.
void prepareCardSession() {
  // Comes first, so that the work variables exist before the steps below assign values.
  cards::declareCardWorkVariables();
  // The menus are not opened without the widths: a failure here ends the program with 1.
  if (!computeDisplayWidthsFromPatternTable()) xbase::endProgram({1});
  cards::setValue("MC", Value(cards::textValue("MKCMC")));
  setStatusTextFromMonth();
}

}  // namespace

bool cardRepairsAllowed() {
  // The administrator always passes. Other users need right 0 when the switch MEMKKART is on and
  // right 4 when it is off.
  const session::UserSession& session = session::UserSession::current();
  return session.isAdministrator() || session.right(cards::switchOn("MEMKKART") ? 0 : 4);
}

void setStatusTextFromMonth() {
  const std::string month = cards::textValue("MKCMC");
  // The first two characters are the month and the rest the year: "0324" gives "M-C 03.24". The
  // length test matters because substr(2) throws on a text shorter than two characters; such a
  // text simply ends after the point.
  session::moduleIdentity().statusText = "M-C " + month.substr(0, 2) + "." + (month.size() > 2 ? month.substr(2) : "");
}

int cardMenu(console::Console& console, MenuCall call) {
  // The lines are made by a function handed to runMenu, so variables and rights are read when it
  // is called, not when the definition is set up.
  const MenuDefinition menu{titled("OBSŁUGA KARTOTEK"), [&console] {
    // One of the two parameters being "T" is enough to show the customer register.
    const bool customers = cards::textValue("MEMKL") == "T" || cards::textValue("MEMKH") == "T";
    // Closes the gap left by the customer line: the check is "4" with customers and "3" without.
    // Lines hidden for lack of rights are not counted, so their numbers stay unused.
    const auto numbered = [customers](int n, const char* utf8) {
      return std::to_string(customers ? n : n - 1) + " " + utf8;
    };
    std::vector<MenuItem> items{firstItem(cardsRunMode()),
                                menuItem("1 Kartoteka Produktów", "M_K2", cardRegister(console, "KA", "KC"), true),
                                menuItem("2 Kartoteka Magazynowa", "M_K3", cardRegister(console, "KA", "KM"), true)};
    if (customers)
      items.push_back(menuItem("3 Kartoteka Klientów", "M_KL", [](bool&, std::string&, int) {
        xbase::functions().call("KL_KH", {Value("KL")});
      }, true));
    // Kept in named strings because menuItem is given c_str(), which points into them; they last
    // until the whole list is built.
    const std::string check = numbered(4, "Kontrola kartotek"), repair = numbered(5, "Naprawa kartotek"),
                      deletion = numbered(6, "Kasowanie kartotek"), choice = numbered(7, "Wybór oddziału/zestawu danych");
    items.push_back(menuItem(check.c_str(), "M_K5", [&console](bool&, std::string&, int) {
      cardCheckMenu(console, submenuCall());
    }, true));
    // Repair and deletion share one condition, cardRepairsAllowed(), while the check above is open
    // to everyone.
    items.push_back(hiddenUnless(menuItem(repair.c_str(), "M_K6", [&console](bool&, std::string&, int) {
      cardRepairMenu(console, submenuCall());
    }, false), cardRepairsAllowed()));
    items.push_back(hiddenUnless(menuItem(deletion.c_str(), "M_K7", [&console](bool&, std::string&, int) {
      // The object stays alive until the deletion returns, so it covers all keyboard input in
      // between.
      const screen::LookupKeys lookups(console.keyboard());
      cards::deleteEmptyStockCards(true);
    }, false), cardRepairsAllowed()));
    // Choosing a data set and administration are offered only when this is the top menu; inside
    // another menu both are left out.
    if (cardsRunMode()) {
      // Shown only where the chosen data set names a department.
      items.push_back(hiddenUnless(
          menuItem(choice.c_str(), "", [](bool&, std::string&, int) { chooseWarehouseDataSet(false); }, true),
          installationHasDepartments()));
      items.push_back(menuItem("A Administracja systemu", "", [&console](bool&, std::string&, int) {
        runMenu(console, smallAdministrationMenu(), submenuCall());
      }, true));
    }
    return items;
  }};
  return runMenu(console, menu, call);
}

int openingBalanceMenu(console::Console& console, MenuCall call) {
  // The registers are the same two as in the card menu, but run in mode "BO" instead of "KA".
  const MenuDefinition menu{titled("BILANS OTWARCIA"), [&console] {
    std::vector<MenuItem> items{firstItem(balanceRunMode()),
                                menuItem("1 Kartoteka Produktów", "BO_KP", cardRegister(console, "BO", "KC"), true),
                                menuItem("2 Kartoteka Magazynowa", "BO_KM", cardRegister(console, "BO", "KM"), true),
                                menuItem("3 Zakończenie B.O.", "BO_KON", routineAction("BOKON"), true)};
    // As in the card menu, these two lines belong to the top menu only. Here the choice of data
    // set does not depend on departments.
    if (balanceRunMode()) {
      items.push_back(menuItem("4 Wybór oddziału/zestawu danych", "__SYSCHOOS",
                               [](bool&, std::string&, int) { chooseWarehouseDataSet(false); }, true));
      items.push_back(menuItem("A Administracja systemu", "__ADMINIST", [&console](bool&, std::string&, int) {
        runMenu(console, smallAdministrationMenu(), submenuCall());
      }, true));
    }
    return items;
  }};
  return runMenu(console, menu, call);
}

void cardMenuLauncher(console::Console& console, char letter, MenuCall call) {
  // Must stand before the declarations and live to the end: private variables belong to the
  // routine that declares them, are seen by what it calls and vanish when it ends.
  const xbase::Routine routine("KARTMENU");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* name : {"BLAD", "AKC", "A_ZB", "SV1", "A_DO"}) memvars.declarePrivate(name);
  memvars.declarePrivate("LL", Value(0));
  // False during the preparation and set to true just before the menu opens.
  memvars.declarePrivate("FL_POZ", Value(false));
  // Set before any menu is built, because the first line and the extra lines depend on it.
  cards::setValue("WYBOR", Value(std::string(1, letter)));
  prepareCardSession();
  cards::setValue("FL_POZ", Value(true));
  // Only a capital "B" opens the opening balance; any other letter leads to the card menu.
  if (letter == 'B') {
    screen::drawFrame(console, codepage::pl852("BILANS OTWARCIA"), session::moduleIdentity().statusText);
    openingBalanceMenu(console, call);
  } else {
    cards::setValue("A_ZB", Value("KA"));
    screen::drawFrame(console, codepage::pl852("OBSŁUGA KARTOTEK"), session::moduleIdentity().statusText);
    cardMenu(console, call);
  }
  // Emptied on the way out so that the letter does not linger for the menus run next.
  cards::setValue("WYBOR", Value(""));
}

void processingLauncher(console::Console& console, MenuCall call) {
  const xbase::Routine routine("PRZETW");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("BLAD");
  cards::setValue("WYBOR", Value("P"));
  // The card and customer parameters as other users may have saved them.
  for (const char* dataClass : {"05_BA1", "04_BA0"}) {
    // A family that is unknown or has no file in its directory is passed over, and its parameters
    // keep their present values. This runs before prepareCardSession, which works from the
    // session's variables.
    const session::ParameterFamily* family = session::ParameterFamilies::current().find(dataClass);
    const std::string directory =
        xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf(dataClass);
    if (family != nullptr && session::familyFileExists(*family, directory)) session::restoreFamily(*family, directory);
  }
  prepareCardSession();
  memvars.declarePrivate("FL_POZ", Value(true));
  for (const char* name : {"A1", "A2", "AKC", "A_ZB", "SV1", "A_DO"}) memvars.declarePrivate(name, Value(""));
  memvars.declarePrivate("LL", Value(0));
  screen::drawFrame(console, codepage::pl852("PRZETWARZANIE"), session::moduleIdentity().statusText);
  // The first two arguments are passed empty, so that the menu's top and left arrive as the third
  // and fourth.
  xbase::functions().call("PRZEMENI", xbase::ValueList{Value(), Value(), Value(call.top), Value(call.left)});
  cards::setValue("WYBOR", Value(""));
}

int codeTableMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{"KODY SYSTEMU", [] {
    const session::UserSession& session = session::UserSession::current();
    // Looked up once for the whole list: without right 5 a user who is not the administrator sees
    // just the line that leads back.
    const bool shown = session.isAdministrator() || session.right(5);
    const auto table = [shown](const char* text, const char* help, int key) {
      const MenuAction run = [key](bool&, std::string&, int) { admin::runCodeTableGroup(admin::kCodeTableGroup, key); };
      return hiddenUnless(menuItem(text, help, run, true), shown);
    };
    return std::vector<MenuItem>{backItem(),
                                 table("1 Ewidencja magazynów", "E_MAG", -1),
                                 table("2 Ewidencja kodów klientów", "E_KODKL", -2),
                                 hiddenUnless(table("3 Kody rodzajów operacji", "E_KODOP", -3), cards::textValue("MEMOP") == "T"),
                                 table("4 Ewidencja kodów kreskowych", "", -4),
                                 table("5 Tabela PKWiU", "", -5),
                                 table("6 Tabela kodów towaru CN", "", -6),
                                 table("7 Tabela kodów krajów", "", -7),
                                 table("8 Tabela kodów pocztowych", "", -8),
                                 table("9 Tabela rodzajów towarów", "", -9),
                                 table("10 Jednostki miary", "", -41)};
  }};
  return runMenu(console, menu, call);
}

namespace {

// The user holds the right of that level, or is the administrator " 0".
bool rights(int level) {
  const session::UserSession& session = session::UserSession::current();
  return session.isAdministrator() || session.right(level);
}

}  // namespace

int repairMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{codepage::pl852(" Funkcje naprawcze"), [] {
    // One row per repair: the menu text, the routine called by name and whether right level 1 is
    // needed. A new repair needs only a row here; the last row is the one shown to every user.
    const struct {
      const char* text;
      const char* routine;
      bool rightNeeded;
    } repairs[] = {{"N Uzupełnienie pola odbiorca", "ODBDOFAK", true},
                   {"D Uzupełnienie pola dostawa", "WSTAWDOST", true},
                   {"M Przeniesienie nr przeciwstawnych MM", "NUMMM", true},
                   {"W Wielkie litery w pliku Klienci i Kody Pocztowe", "DLITKL", true},
                   {"K Kod kraju PL do pliku Klienci", "KODPLDOKL", true},
                   {"Z Zmiana symbolu dostawcy w Kartotece Produktów", "ZMIASKLI", false}};
    std::vector<MenuItem> items{backItem()};
    for (const auto& repair : repairs)
      items.push_back(hiddenUnless(menuItem(repair.text, "", routineAction(repair.routine), false),
                                   !repair.rightNeeded || rights(1)));
    return items;
  }};
  return runMenu(console, menu, call);
}

int tableOperationsMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{codepage::pl852("OPERACJE NA ZBIORACH"), [&console] {
    // Makes the action for one mode letter: 'I' for indexing, 'U' for reorganising. Both lines
    // need right level 3.
    const auto operation = [&console](char mode) {
      return [&console, mode](bool&, std::string&, int) { admin::chooseTableGroups(console, mode); };
    };
    return std::vector<MenuItem>{backItem(), hiddenUnless(menuItem("1 Indeksowanie", "", operation('I'), false), rights(3)),
                                 hiddenUnless(menuItem("2 Reorganizacja", "", operation('U'), false), rights(3))};
  }};
  return runMenu(console, menu, call);
}

int administrationMenu(console::Console& console, MenuCall call) {
  // The title is the module's frame title at the time of the call, so it has to be set before this
  // menu opens.
  const MenuDefinition menu{session::moduleIdentity().frameTitle, [&console] {
    // Done whenever the lines are built, so a code table group remembered earlier does not carry
    // over.
    admin::forgetCodeTableGroup();
    std::vector<MenuItem> items{firstItem(administrationRunMode())};
    // The lines that merely call a routine by name, each with the right level it needs: 4 for the
    // system parameters, 5 for the others. Lines with an action of their own follow below.
    const struct {
      const char* text;
      const char* help;
      const char* routine;
      int level;
    } byRoutine[] = {{"1 Parametry systemu", "_A_SYSTEEM", "UST_PSYS", 4}, {"2 Parametry drukarki", "_A_DRUKAR", "SETUP", 5},
                     {"3 Ustawianie kolorów", "_A_KOLORY", "KOLOR", 5},   {"4 Definiowanie klawiszy", "_A_KLAWISZ", "DEFF", 5},
                     {"5 Ustawianie hasła", "_A_HASŁO", "USTHASLO", 5},   {"6 Parametry dodatkowe", "_A_DOSTĘP", "SETUPN", 5}};
    for (const auto& item : byRoutine)
      items.push_back(hiddenUnless(menuItem(item.text, item.help, routineAction(item.routine), false), rights(item.level)));
    items.push_back(hiddenUnless(menuItem("7 Obsługa kodów", "", [&console](bool&, std::string&, int) {
      codeTableMenu(console, submenuCall());
    }, false), rights(5)));
    items.push_back(hiddenUnless(menuItem("8 Operacje na zbiorach", "_A_ZBIORY", [&console](bool&, std::string&, int) {
      tableOperationsMenu(console, submenuCall());
    }, false), rights(3)));
    if (administrationRunMode())
      items.push_back(hiddenUnless(menuItem("9 Wybór oddziału/zestawu danych", "__SYSCHOOS",
                                            [](bool&, std::string&, int) { chooseWarehouseDataSet(false); }, false),
                                   rights(5)));
    // This line is open to all users; the rights are tested inside the repair menu, line by line.
    items.push_back(menuItem("F Funkcje naprawcze", "", [&console](bool&, std::string&, int) {
      repairMenu(console, submenuCall());
    }, false));
    items.push_back(menuItem("S Obsługa poczty", "", routineAction("ARVOPARSMAIL"), false));
    items.push_back(menuItem("E Wspópraca z plikami Excel, XML i CSV", "", routineAction("ARVOPARSEXC"), false));
    items.push_back(menuItem("J Jednolity Plik Kontrolny", "", routineAction("JPKMAG"), false));
    items.push_back(hiddenUnless(menuItem("P Pobranie Pliku Płaskiego", "", routineAction("GETPP"), false), rights(0)));
    items.push_back(menuItem("I Informacja o module", "__INFO", [](bool&, std::string&, int) {
      // Without a dialog port the line does nothing.
      if (xbase::DialogPort* port = xbase::context().dialogPort())
        port->alert(session::moduleInformation(session::moduleIdentity()), {});
    }, false));
    return items;
  }};
  return runMenu(console, menu, call);
}

void administrationLauncher(console::Console& console, MenuCall call) {
  const xbase::Routine routine("ADM2");
  xbase::context().memvars.declarePrivate("MEN_G");
  // The capital letter makes the first line of the menu lead back to the caller.
  cards::setValue("WYBOR", Value("A"));
  if (!computeDisplayWidthsFromPatternTable()) xbase::endProgram({1});
  screen::drawFrame(console, "MAGAZYN", session::moduleIdentity().statusText);
  administrationMenu(console, call);
}

int administrationEntry(console::Console& console) {
  const xbase::Routine routine("GMAD1");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* name : {"NS", "NSS", "NSSS", "NSSSS"}) memvars.declarePrivate(name, Value(""));
  memvars.declarePrivate("MEN_G");
  memvars.declarePrivate("FIFO", Value(true));
  // A value already set by the caller is kept, and it decides whether the menu ends the work or
  // leads back; "A" is only the fallback.
  if (!memvars.find("WYBOR")) memvars.declarePrivate("WYBOR", Value("A"));
  session::moduleIdentity().frameTitle = "GM - ADMINISTRACJA SYSTEMU " + cards::textValue("WERSJA");
  // Declared once outside the loop, so they exist through every session started below and not just
  // the first.
  for (const char* name : {"DL_S", "DL_I", "DL_C", "DL_W", "DL_KP", "DL_KM", "DL_JM", "DL_MG", "DL_O", "DL_RT"})
    memvars.declarePrivate(name, Value(0));
  // Each pass is one session: when the menu returns, a new start is tried. The way out is a start
  // that does not succeed, 0 for NotAgain and 1 for any other outcome, or a data set that was not
  // chosen.
  for (;;) {
    const session::StartOutcome outcome = session::startSession({kModuleNumber, {}, true, false});
    if (outcome != session::StartOutcome::Started) return outcome == session::StartOutcome::NotAgain ? 0 : 1;
    if (!chooseWarehouseDataSet(true)) return endWithoutDataSet();
    // Follows the choice of the data set and precedes the frame, which displays the text.
    setStatusTextFromMonth();
    screen::drawFrame(console, session::moduleIdentity().frameTitle, session::moduleIdentity().statusText);
    if (!computeDisplayWidthsFromPatternTable()) xbase::endProgram({1});
    administrationMenu(console, {true, -1, 0, 0});
  }
}

int cardEntry(console::Console& console, const std::string& keystrokes, char letter) {
  // The letter decides only this; it is not stored in WYBOR here.
  const bool balance = letter == 'b';
  session::moduleIdentity().frameTitle = (balance ? "B.O." : "") + codepage::pl852("OBSŁUGA KARTOTEK") + " " + versionText();
  for (;;) {
    // The keystrokes are handed over on every pass, not just the first.
    const session::StartOutcome outcome = session::startSession({kModuleNumber, keystrokes, true, false});
    if (outcome != session::StartOutcome::Started) return outcome == session::StartOutcome::NotAgain ? 0 : 1;
    if (!chooseWarehouseDataSet(true)) return endWithoutDataSet();
    prepareCardSession();
    cards::setValue("FL_POZ", Value(true));
    screen::drawFrame(console, session::moduleIdentity().frameTitle, session::moduleIdentity().statusText);
    if (balance) {
      openingBalanceMenu(console, {true, -1, 0, 0});
      // The opening balance runs for one session and then ends with 0, while the card menu goes
      // round to another start.
      return 0;
    }
    // Called without arguments before each showing of the card menu; the opening balance has
    // already returned by then.
    xbase::functions().call("U_KONMC", xbase::ValueList{});
    cardMenu(console, {true, -1, 0, 0});
  }
}

}  // namespace gm::warehouse
