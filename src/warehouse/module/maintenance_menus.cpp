/*
 * Builds the check and repair menus for cards from tables of rows and runs them through runMenu. A
 * row carries one text per valuation; itemsOf picks the fitting one, drops rows that lack it and
 * hides rows beyond the user's rights. Because runMenu calls the build function on each pass,
 * valuation, price visibility and rights are read again after an action returns. Choosing an item
 * either calls a routine from the function table or opens a reservation menu.
 */
#include "warehouse/module/maintenance_menus.h"

#include <span>
#include <vector>

#include "library/session/session_user.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/session_values.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

// The administrator passes whatever the level; other users need the right for exactly the level
// the row names.
bool hasRight(int level) {
  const session::UserSession& session = session::UserSession::current();
  return session.isAdministrator() || session.right(level);
}

bool lotValuation() { return cards::textValue("MKCKMCENA") == "R"; }

// The routine called with the arguments.
MenuAction routine(const char* name, xbase::ValueList args = {}) {
  // The name is kept as a pointer, so it must be a literal or otherwise outlive the item. The
  // arguments are kept by value and copied again per call, because the span handed over is
  // writable and the stored list must stay unchanged for the next choice.
  return [name, args](bool&, std::string&, int) {
    xbase::ValueList given = args;
    xbase::functions().call(name, std::span<Value>(given));
  };
}

// The console is captured by reference and must outlive the item. submenuCall() is evaluated when
// the item is chosen, not when the menu is built, since the parent's place is recorded only around
// a running action.
MenuAction submenu(console::Console& console, int (*menu)(console::Console&, MenuCall)) {
  return [&console, menu](bool&, std::string&, int) { menu(console, submenuCall()); };
}

// One item of a maintenance menu: its text outside lot valuation and under
// it (nullptr: not in that menu).
struct Row {
  const char* text;
  const char* lotText;
  const char* help;
  MenuAction action;
  int level;
  int lotLevel;
};

// Dropping and hiding differ: a row whose text is nullptr leaves no entry, while a hidden one
// still takes up an index. With prices visible the check menu has 4 items plus the back item
// outside lot valuation, and 9 plus the back item under it.
std::vector<MenuItem> itemsOf(std::vector<Row> rows) {
  const bool lots = lotValuation();
  std::vector<MenuItem> items{backItem()};
  for (Row& row : rows) {
    const char* text = lots ? row.lotText : row.text;
    if (text == nullptr) continue;
    // Passing false skips the general rights test of menuItem, so the row's own level decides in
    // the next step.
    MenuItem item = menuItem(text, row.help, std::move(row.action), false);
    item.hidden = item.hidden || !hasRight(lots ? row.lotLevel : row.level);
    items.push_back(std::move(item));
  }
  return items;
}

// The two items of a reservation menu, the same under every valuation.
std::vector<MenuItem> reservationItems(const std::string& verb, const Value& mode) {
  // These strings must live until itemsOf returns, as the rows hold bare pointers into them;
  // menuItem then makes converted copies.
  const std::string fromDocuments = "1 " + verb + " rezerwacji na podstawie dokumentów";
  const std::string other = "2 " + verb + " rezerwacji innych";
  return itemsOf({{fromDocuments.c_str(), fromDocuments.c_str(), "K_REZ", routine("NAL_REZ", {mode}), 5, 5},
                  {other.c_str(), other.c_str(), "", routine("NAL_REZ_IN", {mode}), 5, 5}});
}

// Called without usable arguments this gives {false, -1, 0, 0}, and mode -1 makes runMenu ignore
// top and left and use row 3, column 2.
MenuCall callOf(xbase::Args& a) {
  return {a[0].logicalOr(false), static_cast<int>(a[1].numOr(-1)), static_cast<int>(a[2].numOr(0)),
          static_cast<int>(a[3].numOr(0))};
}

}  // namespace

int cardCheckMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{"KONTROLA KARTOTEK", [&console] {
    const Value check("K");
    std::vector<Row> rows{
        {"1 Kontrola stanów KP z KM", "1 Kontrola stanów KP z KM", "K_STANYKC_Z_KM", routine("KAKONTR", {check}), 5, 5},
        {nullptr, "2 Kontrola stanów KM ze specyfikacjami dostaw", "K_KM_Z_KMP_S",
         routine("KMZSPEC", {check, Value(3)}), 5, 5},
        {"2 Kontrola ceny kartotekowej w KP wg KM", "3 Kontrola ceny kartotekowej w KP wg KM", "K_CENA_KART",
         routine("WC", {check}), 5, 5},
        {nullptr, "4 Kontrola cen w KM z cenami ze specyfikacji dostaw", "K_KM_Z_KMP_C",
         routine("KMZSPEC", {check, Value(5)}), 5, 5}};
    // The price report only where prices may be seen.
    if (!cards::pricesHidden())
      rows.push_back({"3 Raport o cenach produktów", "5 Raport o cenach produktów", "K_RAPORT", routine("RAP_CEN"), 5, 5});
    // The digits are part of the texts, so they do not close up: with prices hidden, a lot menu
    // goes from "4" straight to "6".
    rows.push_back({nullptr, "6 Kontrola jednostki miary w KM z KP", "", routine("JEDNWKM", {check}), 5, 5});
    rows.push_back({"4 Kontrola rezerwacji", "7 Kontrola rezerwacji", "", submenu(console, reservationCheckMenu), 5, 5});
    rows.push_back({nullptr, "8 Kontrola stanów zerowych", "", routine("RAP_ZER"), 5, 5});
    rows.push_back({nullptr, "9 Kontrola jednostki miary w KMP z KP", "", routine("JEDNWKMP", {check}), 4, 4});
    return itemsOf(std::move(rows));
  }};
  return runMenu(console, menu, call);
}

int cardRepairMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{"NAPRAWA KARTOTEK", [&console] {
    const Value repair("N");
    MenuAction turnover = routine("MINZDOK");
    // An empty action marks the item as unavailable; it travels through itemsOf unchanged and is
    // turned into a hidden item below.
    if (!cards::switchOn("MEMMINMAX")) turnover = nullptr;
    std::vector<Row> rows{
        {"1 Naliczanie stanów KP z KM", "1 Naliczanie stanów KP z KM", "N_STANYKC_Z_KM", routine("KAKONTR", {repair}), 5, 5},
        {nullptr, "2 Naliczanie stanów KM ze specyfikacji dostaw", "N_KM_Z_KMP", routine("KMZSPEC", {repair, Value(3)}),
         5, 5},
        {"2 Naliczanie ceny kartotekowej w KP wg KM", "3 Naliczanie ceny kartotekowej w KP wg KM", "N_CENA_KART",
         routine("WC", {repair}), 5, 5},
        {nullptr, "4 Naliczanie cen w KM z cen ze specyfikacji dostaw", "N_KM_Z_KMP_C",
         routine("KMZSPEC", {repair, Value(5)}), 5, 5},
        {"3 Naliczanie rezerwacji", nullptr, "K_REZ", routine("NAL_REZ", {repair}), 5, 5},
        {nullptr, "5 Naliczanie rezerwacji", "", submenu(console, reservationRepairMenu), 4, 4},
        {nullptr, "6 Przenoszenie jednostki miary z KP do KM", "", routine("JEDNWKM", {repair}), 4, 4},
        {"4 Naliczanie stanu min/max w KP wg KM", "7 Naliczanie stanu min/max w KP wg KM", "", routine("NALMINMAX"), 5, 4},
        {"5 Naliczanie stanu min/max w KM wg obrotów", "8 Naliczanie stanu min/max w KM wg obrotów", "", turnover, 5, 4},
        {nullptr, "9 Przenoszenie jednostki miary do KMP z KP", "", routine("JEDNWKMP", {repair}), 4, 4},
        {nullptr, "10 Zerowanie zbioru z numerami dokumentów", "", routine("ZERNUM"), 4, 4},
        {nullptr, "11 Wstawienie daty zalożenia kartoteki do daty ostatniego ruchu", "", routine("DATARUCHU"), 1, 1}};
    std::vector<MenuItem> items = itemsOf(std::move(rows));
    // Hiding rather than erasing keeps the later items at the same index whether the switch is on
    // or off.
    for (MenuItem& item : items) item.hidden = item.hidden || !item.action;  // min/max by turnover without MEMMINMAX
    return items;
  }};
  return runMenu(console, menu, call);
}

int reservationCheckMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{"KONTROLA REZERWACJI", [] {
    return reservationItems("Kontrola", Value("K"));
  }};
  return runMenu(console, menu, call);
}

int reservationRepairMenu(console::Console& console, MenuCall call) {
  const MenuDefinition menu{"NAPRAWA REZERWACJI", [] {
    return reservationItems("Naliczanie", Value("N"));
  }};
  return runMenu(console, menu, call);
}

void registerMaintenanceMenuFunctions(xbase::FunctionTable& table) {
  const auto add = [&table](const char* name, int (*menu)(console::Console&, MenuCall)) {
    table.add(name, [menu](xbase::Args& a) {
      // With no current console nothing can be drawn, so the call yields 0, the same value runMenu
      // gives when nobody is logged in.
      console::Console* console = console::currentConsole();
      return Value(console == nullptr ? 0 : menu(*console, callOf(a)));
    }, xbase::Reach::Program);
  };
  add("KASPRK", cardCheckMenu);
  add("KASPRN", cardRepairMenu);
  add("MREZERK", reservationCheckMenu);
  add("MREZER", reservationRepairMenu);
}

}  // namespace gm::warehouse
