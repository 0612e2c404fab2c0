/*
 * Decides what a card register offers and carries out what the user picks. The register in hand is
 * identified by the session values A_ZB (kind) and AKC (table); two constant tables are matched
 * against them, one bound as keys and one shown as a dialog, and both end in a call by name
 * through the function table. Menu entries are hidden by a separate set of rules that edits the
 * AM_K array in place. Stepping to another stock card moves the related work areas along and
 * repaints. The hooks are registered at the end and mostly just forward to these routines, so the
 * session values must be set before a hook is called.
 */
#include "warehouse/cards/card_family.h"

#include <array>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/register_key_sets.h"
#include "library/screen/register_run.h"
#include "library/session/session_user.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;
namespace key = console::key;
namespace entry = screen::entry;

// When a key or a special function is offered.
enum Need : unsigned {
  // Sets no bit, so holds() tests nothing. The other values are separate bits and can be combined
  // with |.
  Always = 0,
  OutsideOpening = 1,  // mode not "BO"
  Lots = 2,            // valuation "R"
  Archive = 4,         // MEMARCH "T"
  Right1 = 8,
  Right2 = 16,
  Right4 = 32,
  PerDelivery = 64,  // a stocktaking counted per delivery (PARFIFO)
  WholeCount = 128,  // a stocktaking counted per card
};

// The strings are literals with static lifetime, which lets a key binding keep the bare pointers
// for as long as it lives.
struct Action {
  const char* kind;   // A_ZB
  const char* table;  // AKC: "KC", "KM", or "" for any
  int key;            // 0: a special function only
  const char* function;
  int code;           // the view code given to KLAFUN, 0 for none
  unsigned needs;
};

// Every bit that is set can only veto, so combined needs must all be met: OutsideOpening | Right4
// fails in opening balance mode and also fails without right 4.
bool holds(unsigned needs) {
  const auto right = [](int level) { return userRight(level); };
  if ((needs & OutsideOpening) && openingBalanceMode()) return false;
  if ((needs & Lots) && textValue("MKCKMCENA") != "R") return false;
  if ((needs & Archive) && textValue("MEMARCH") != "T") return false;
  if ((needs & Right1) && !right(1)) return false;
  if ((needs & Right2) && !right(2)) return false;
  if ((needs & Right4) && !right(4)) return false;
  // PerDelivery and WholeCount test the same switch in opposite senses, so a row asking for both
  // would never be offered.
  if ((needs & PerDelivery) && !switchOn("PARFIFO")) return false;
  if ((needs & WholeCount) && switchOn("PARFIFO")) return false;
  return true;
}

// The same key may stand in several rows as long as kind and table keep them apart: F2 in "KA"
// runs SPEC_KM on "KM" but KLAFUN with -1 on "KC". Each matching row gets its own binding, so a
// new row must not repeat a key for a register that already has it; an empty table name matches
// both.
constexpr std::array kKeys = std::to_array<Action>({
    {"KA", "KM", key::shiftF(2), "KLAFUN", -11, Always},
    {"KA", "KM", key::ctrlF(2), "REZERWA", 0, OutsideOpening | Right4},
    {"KA", "KM", key::f(2), "SPEC_KM", 0, Lots},
    {"KA", "KM", key::ctrlF(7), "SUBI1", 0, Always},
    {"KA", "KC", key::f(2), "KLAFUN", -1, Always},
    {"KA", "KC", key::shiftF(7), "KODYKR1", 0, Always},
    {"KA", "KC", key::ctrlF(7), "SUBI1", 0, Always},
    {"KA", "KC", key::f(6), "KCF6", 0, Always},
    {"KA", "KC", key::altF(6), "KCAF6", 0, Always},
    {"KA", "KC", key::shiftF(6), "PRZELCEN", 0, Right1},
    {"KA", "KC", key::f(8), "HIPRO", 0, Always},
    {"KA", "KC", key::f(12), "ETYKC", 0, Always},
    {"KA", "KC", key::f(10), "USTZMCEN", 0, Always},
    {"KA", "KC", key::shiftF(12), "SZUKCZN", 0, Always},
    {"KA", "", key::f(7), "SPEC_KR_0", 0, OutsideOpening},
    {"KA", "KM", key::shiftF(7), "LICZ_REZ", 0, OutsideOpening | Right4},
    {"KA", "", key::f(3), "KLAFUN", -2, OutsideOpening},
    {"KA", "", key::f(4), "KLAFUN", -3, OutsideOpening},
    {"KA", "", key::shiftF(3), "KLAFUN", -12, OutsideOpening | Archive},
    {"KA", "", key::shiftF(4), "KLAFUN", -13, OutsideOpening | Archive},
    {"KA", "", key::ctrlF(4), "KLAFUN", -23, OutsideOpening},
    {"KA", "", key::f(11), "POKAZZMIA", 0, Always},
    {"IW", "IM", key::f(2), "SPEC_KM", 0, Lots},
    {"IW", "IM", key::f(3), "SPECIWKM", 0, Lots | PerDelivery},
    {"IW", "IM", key::f(4), "SPECROZPIS", 0, Lots | PerDelivery},
    {"IW", "", key::f(10), "HELPPCIW", 0, Always},
    {"IW", "", key::f(8), "ZMKOLIW", 0, Always},
    {"PC", "PM", key::f(2), "SPEC_KM", 0, Lots},
    {"PC", "", key::f(10), "HELPPCIW", 0, Always},
    {"KMP", "", key::f(2), "KMPF2", 0, Always},
    {"HP", "", key::f(2), "NOTESE", 0, Always},
    {"SUBI", "", key::f(3), "SUBWZAJ", 0, Always},
    {"SUBI", "", key::f(2), "SUBPRZEJDZ", 0, Always},
});

// The key named in a label is only text for the user; the binding itself comes from kKeys. A
// changed key or condition therefore has to be made in both tables.
struct Special {
  const char* kind;
  const char* table;
  const char* label;  // UTF-8
  const char* function;
  int code;
  unsigned needs;
};

// Row order is the order of the dialog, since the rows that apply are listed as they are met.
constexpr std::array kSpecials = std::to_array<Special>({
    {"KA", "KC", "Stany i ceny w Kartotece Magazynowej......F2", "KLAFUN", -1, Always},
    {"KA", "KM", "Specyfikacje dostaw.......................F2", "SPEC_KM", 0, Lots},
    {"KA", "KM", "Przejście do Kartoteki Produktów.......SH+F2", "KLAFUN", -11, Always},
    {"KA", "KM", "Podgląd na stany zarezerwowane.......CTRL+F2", "REZERWA", 0, OutsideOpening | Right4},
    {"KA", "", "Obroty wg kontrahenta.....................F3", "KLAFUN", -2, OutsideOpening},
    {"KA", "", "Obroty wg kontrahenta z archiwum.......SH+F3", "KLAFUN", -12, OutsideOpening},
    {"KA", "", "Obroty....................................F4", "KLAFUN", -3, OutsideOpening},
    {"KA", "", "Obroty z archiwum......................SH+F4", "KLAFUN", -13, OutsideOpening},
    {"KA", "", "Dokumenty niezatwierdzone............CTRL+F4", "KLAFUN", -23, OutsideOpening},
    {"KA", "KC", "Kody kreskowe..........................SH+F7", "KODYKR1", 0, Always},
    {"KA", "", "Substytuty...........................Ctrl+F7", "SUBI1", 0, Always},
    {"KA", "KC", "Pozostałe informacje......................F6", "KCF6", 0, Always},
    {"KA", "KC", "Wyliczenie cen za podst. jedn.miary...Alt+F6", "KCAF6", 0, Always},
    {"KA", "", "Specyfikacja rezerwacji...................F7", "SPEC_KR_0", 0, OutsideOpening},
    {"KA", "KC", "Historia produktu.........................F8", "HIPRO", 0, Always},
    {"KA", "KC", "Ceny automatycznie naliczane.............F10", "USTZMCEN", 0, Right2},
    {"KA", "KM", "Naliczenie rezerwacji ze specyfikacji..SH+F7", "LICZ_REZ", 0, OutsideOpening | Right4},
    {"KA", "KC", "Etykiety produktów ......................F12", "ETYKC", 0, Always},
    {"KA", "KC", "Przeliczenie wybranej ceny ............SH+F6", "PRZELCEN", 0, Right1},
    {"KA", "KC", "Szukanie wg fragmentu nazwy ...........SH+12", "SZUKCZN", 0, Right1},
    {"KA", "KC", "Eksport Kartoteki ze stanami", "KOLPRODU", 0, Right1},
    {"IW", "", "Specyfikacje dostaw........................F2", "SPEC_KM", 0, Lots},
    {"IW", "", "Specyfikacje dostaw - stan faktyczny.......F3", "SPECIWKM", 0, Lots | PerDelivery},
    {"IW", "", "Stan faktyczny dla całości do rozpisania...F4", "SPECROZPIS", 0, Lots | PerDelivery},
    {"IW", "", "Pobranie stanu faktycznego", "POBIERZIW", 0, WholeCount},
    {"IW", "", "Wykaz kartotek inwentaryzowanych...........F10", "HELPPCIW", 0, Always},
    {"IW", "", "Zmiana kolejności wg indeksu/lokalizacji...F8", "ZMKOLIW", 0, Always},
    {"PC", "", "Specyfikacje dostaw........................F2", "SPEC_KM", 0, Lots},
    {"PC", "", "Wykaz kartotek przecenianych...............F10", "HELPPCIW", 0, Always},
    {"SUBI", "", "Substytut wzajemny ................F3", "SUBWZAJ", 0, Always},
    {"SUBI", "", "Przejście na KP Substytutu.........F2", "SUBPRZEJDZ", 0, Always},
    {"HP", "", "Opis produktu ................F2", "NOTESE", 0, Always},
});

// One template serves Action and Special because both name these fields alike. The function lookup
// drops a row whose function is not registered, so callAction() is not handed a name that was
// missing when the row was offered.
template <class Row>
bool applies(const Row& row) {
  const std::string table(row.table);
  return textValue("A_ZB") == row.kind && (table.empty() || textValue("AKC") == table) && holds(row.needs) &&
         xbase::functions().find(row.function) != nullptr;
}

void callAction(const char* function, int code) {
  // The code travels as the fourth argument behind three empty ones. With code 0 the function is
  // called with no arguments at all, not with a zero.
  if (code != 0) xbase::functions().call(function, {Value(), Value(), Value(), Value(code)});
  else xbase::functions().call(function, xbase::ValueList{});
}

// The keys SET_TK bound, one set per register (register_key_sets.h).
struct BoundKeys {
  explicit BoundKeys(xbase::Context&) {}
  screen::RegisterKeySets sets;
};

// Binding, unbinding and CardKeysKept all reach the same sets through the context, so a set bound
// by one hook can be taken off by another.
screen::RegisterKeySets& boundKeys() { return xbase::context().extension<BoundKeys>().sets; }

}  // namespace

// Conditions are tested while binding, not when a key is pressed. After a change of mode, right,
// valuation or table the keys stay as they were until this runs again.
void bindCardKeys() {
  console::Console* console = console::currentConsole();
  boundKeys().bind([console](screen::RegisterKeySets::Bindings& bindings) {
    // Tested inside the callback so that bind() is still called without a console and the register
    // simply gets a set with no keys in it.
    if (console == nullptr) return;
    for (const Action& action : kKeys) {
      if (!applies(action)) continue;
      bindings.push_back(std::make_unique<console::ScopedKeyBinding>(
          console->keyboard(), action.key,
          [function = action.function, code = action.code](int) { callAction(function, code); }));
    }
  });
}

bool unbindCardKeys() { return boundKeys().unbind(); }

// Remembers how many sets exist on entry. If one was bound then and sub-registers left two more
// behind, the destructor cuts the sets back to that first one. Scopes must therefore end in the
// reverse order of their start, as local objects do.
CardKeysKept::CardKeysKept() : sets_(boundKeys().size()) {}

CardKeysKept::~CardKeysKept() { boundKeys().keepFirst(sets_); }

namespace {

void specialFunctions() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<screen::DialogItem> items;
  // Runs parallel to items: both get an entry for the same row in the same pass, so a dialog
  // number leads back to its row.
  std::vector<const Special*> offered;
  for (const Special& special : kSpecials) {
    if (!applies(special)) continue;
    // Numbers count from 1 over the offered rows only, not over kSpecials.
    items.push_back({polish(special.label), true, static_cast<int>(items.size()) + 1});
    offered.push_back(&special);
  }
  if (items.empty()) return;
  const int chosen = screen::listDialog(*console, "Funkcje specjalne", items, 1, {});
  // The answer counts from 1 and the vector from 0: choosing 2 runs offered[1]. An answer of 0 or
  // less runs nothing.
  if (chosen > 0) callAction(offered[static_cast<std::size_t>(chosen - 1)]->function,
                             offered[static_cast<std::size_t>(chosen - 1)]->code);
}

// STARTEWI_K: the entries the register in hand offers.
void menuRules() {
  Value* labels = xbase::context().memvars.find("AM_K");
  // Entries are addressed by fixed number below, so a missing, non-array or too short AM_K is left
  // untouched.
  if (labels == nullptr || !labels->isArray() || labels->array().size() < 10) return;
  xbase::ValueList& am = labels->array();
  // Entry numbers count from 1, array places from 0. A numeric 0 in place of the label is what
  // marks an entry as hidden.
  const auto hide = [&am](int number) { am[static_cast<std::size_t>(number - 1)] = Value(0); };
  const std::string kind = textValue("A_ZB");
  const bool writer = userRight(4);
  // True for every month but "00", the opening balance: with MKCMC "2405" it is true, with "2400"
  // false.
  const bool monthClosed = textValue("MKCMC").substr(2) != "00";
  const auto hideWrites = [&] {
    for (int number : {entry::Add, entry::Update, entry::Delete}) hide(number);
  };
  if (kind == "KA") {
    hide(entry::Group);
    am[entry::Special - 1] = Value("F-spec");
    // In opening balance mode cards may be written only while the month is still "00"; outside
    // that mode right 4 alone decides.
    if (!writer || (openingBalanceMode() && monthClosed)) hideWrites();
  } else if (kind == "PC") {
    am[entry::Special - 1] = Value("F-wykaz");
    hide(entry::Add);
    hide(entry::Delete);
  } else if (kind == "IW") {
    hide(entry::Delete);
    // The switch that removes Update here is the one that offers SPECIWKM and SPECROZPIS among the
    // keys.
    if (switchOn("PARFIFO")) hide(entry::Update);
  } else if (kind == "KMP") {
    for (int number : {entry::Search, entry::Group, entry::Special}) hide(number);
    // Lots can be added or deleted only in opening balance mode with right 4. Update is not
    // touched here and depends on the next test alone.
    if (!(openingBalanceMode() && writer)) {
      hide(entry::Add);
      hide(entry::Delete);
    }
    // When A_DO is "KA" the month is not looked at, so a user with right 4 keeps Update in any
    // month.
    if (!writer || (textValue("A_DO") != "KA" && monthClosed)) hideWrites();
    if (textValue("AKC") == "PM") hide(entry::Print);
  } else if (kind == "IWKMP") {
    for (int number : {entry::Group, entry::Special, entry::Print}) hide(number);
  } else if (kind == "HP") {
    hide(entry::Delete);
    hide(entry::Group);
  } else if (kind == "KKRES" || kind == "SUBI" || kind == "KODYUE") {
    hide(entry::Search);
    hide(entry::Group);
    if (kind == "KKRES") hide(entry::Special);
    if (textValue("AKC") == "KM") hideWrites();
  }
  // Stands after the branches so that it holds for every kind, including one that no branch names.
  if (!session::UserSession::current().mayPrint()) hide(entry::Print);
}

// PGDN_UP_K: the next or previous stock card under a sub-register.
void stepStockCard(bool forward) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf("KM");
  // Does nothing unless the stock cards are open and are the table in hand.
  if (area <= 0 || textValue("AKC") != "KM") return;
  table::Table& cards = *areas.table(area);
  const std::uint32_t from = cards.recno();
  forward ? cards.next() : cards.previous();
  // Past either end the old record is restored and nothing is repainted, so the step has no effect
  // on the first or last card.
  if (cards.eof() || cards.bof()) {
    cards.goTo(from);
    return;
  }
  const int warehouse = cards.layout().find("MAGAZYN");
  const int index = cards.layout().find("SWW");
  const std::string cardWarehouse(std::string(cards.field(warehouse).strOr("")));
  const std::string cardIndex(std::string(cards.field(index).strOr("")));
  if (table::Table* lots = areas.table(areas.areaOf("KMP"))) {
    const std::uint32_t kept = lots->recno();
    // Lot keys start with "M", then warehouse and index. A card without lots leaves the lot table
    // on the record it had.
    if (!lots->seek(Value("M" + cardWarehouse + cardIndex), false, false)) lots->goTo(kept);
  }
  if (table::Table* products = areas.table(areas.areaOf("KC"))) products->seek(Value(cardIndex), false, false);
  // Stock card, lots and product are all positioned by now. The buffers and the R_ values are
  // renewed before painting, so the form and the register show the new card together.
  prepareCardBuffers(false);
  setValue("R_SWW", Value(cardIndex));
  setValue("R_MAGAZYN", Value(cardWarehouse));
  if (console::Console* console = console::currentConsole()) paintCard(*console);
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

void toggleProductPage();

}  // namespace

void declareCardWorkVariables() {
  xbase::MemvarStore& m = xbase::context().memvars;
  // These are declared without a starting value, unlike the ones below, which get one.
  for (const char* name :
       {"A_HLP", "M_MAG", "M_KONTO", "M_SUMMAG", "M_SUMP", "M_SUM1", "M_SUM2", "M_SUM3", "NM_SUM4", "M_SUMST",
        "M_SUMPRZY", "M_SUMROZ", "M_SUMM", "M_SUMM1", "M_SUMM2", "M_SUMM3", "M_SUMM4", "M_SUMK", "M_SUMK1", "M_SUMK2",
        "M_SUMK3", "MCAR", "STR", "P_MAG", "A_SUMA", "A_NRDOK1", "A_NRDOK2", "A_DATA1", "A_DATA2", "A_KONTO1",
        "A_KONTO2", "A_SWW1", "A_SWW2", "A_MAG1", "A_MAG2", "A_KONP1", "A_KONP2", "A_RODZ", "A_NAZWA1", "A_NAZWA2",
        "A_FAKT", "A_RODZT", "AILL", "AILR", "APOCZ", "A_FIL1", "AA_MAG", "AA_KONTO", "AA_SWW", "A_STAN0", "NRNET",
        "CMAX", "DZMAX"})
    m.declarePublic(name);
  m.declarePublic("BLAD", Value(0));
  // Copies MKCMC as it stands at this call, so MKCMC has to be set beforehand; a later change to
  // it does not reach MC.
  m.declarePublic("MC", Value(textValue("MKCMC")));
  // Two blanks match no kind in either table or in the menu rules, so no key or special function
  // is offered until a register sets its kind.
  m.declarePublic("A_ZB", Value("  "));
  m.declarePublic("A_FIL", Value(" "));
  m.declarePublic("NAZDL", Value(40));
  m.declarePublic("DOKUMENY", Value("IN IW MM MW NK PC PZ RS RW WD WZ ZW"));
  for (const char* name : {"DL_S", "DL_I", "DL_I1", "DL_C", "DL_C1", "DL_W", "DL_W1", "DL_KM", "DL_KP", "DL_O",
                           "DL_ZL", "DL_ZM", "DL_F", "DL_D", "DL_JM", "DL_MG", "DL_U", "DL_UP", "DL_SIGP", "DL_KH",
                           "DL_SB", "DL_FAK", "DL_RT"})
    m.declarePublic(name, Value(0));
}

namespace {

void toggleProductPage() {
  if (registerTable() != CardTable::Products) return;
  // Only 1 and 2 are ever stored. Any value other than 2, an unset one included, counts as page 1
  // and leads to page 2.
  setValue("WSK_F6", Value(intValue("WSK_F6", 1) == 2 ? 1 : 2));
  if (console::Console* console = console::currentConsole()) paintCard(*console);
}

}  // namespace

// Registration is also what makes a row of the two tables available, since applies() looks each
// function up by name; KCF6 is offered because it is added here.
void registerCardFamilyFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTEWI_K", [](Args&) {
    // PODPKFUN is optional and is called only if registered. It runs before the menu rules, which
    // therefore have the last word on the entries they hide.
    if (xbase::functions().find("PODPKFUN") != nullptr) xbase::functions().call("PODPKFUN", {Value("k")});
    menuRules();
    return Value();
  }, Reach::Program);
  table.add("STARTFUN_K", [](Args& a) {
    // Turns a product card back to page 1 when the hook is called with "D" while page 2 is
    // showing; on page 1 the toggle would do the opposite, hence the test of WSK_F6.
    if (textValue("A_ZB") == "KA" && registerTable() == CardTable::Products && intValue("WSK_F6", 1) == 2 &&
        a[0].strOr("") == "D")
      toggleProductPage();
    return Value();
  }, Reach::Program);
  // Does nothing, but keeps the name callable for the routing of the hooks.
  table.add("ENDFUN_K", [](Args&) { return Value(); }, Reach::Program);
  table.add("PGDN_UP_K", [](Args& a) {
    // "N" steps forward and any other text back; an argument that is not text counts as "N".
    stepStockCard(a[0].strOr("N") == "N");
    return Value();
  }, Reach::Program);
  table.add("FUNSPEC_K", [](Args&) {
    specialFunctions();
    return Value();
  }, Reach::Program);
  table.add("SET_TK", [](Args&) {
    bindCardKeys();
    return Value();
  }, Reach::Program);
  table.add("UNSET_TK", [](Args&) {
    // Whether a set was actually on is not passed to the caller, so unbinding when nothing is
    // bound goes unreported.
    unbindCardKeys();
    return Value();
  }, Reach::Program);
  table.add("GMSTART_K", [](Args&) {
    declareCardWorkVariables();
    return Value();
  }, Reach::Program);
  table.add("KCF6", [](Args&) {
    toggleProductPage();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::cards
