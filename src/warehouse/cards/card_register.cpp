/*
 * Runs the registers of product and stock cards and starts those for stocktaking and repricing.
 * GMEWID enters runCardRegister, which opens a routine scope and declares private variables;
 * runKernel then draws the frame and hands over either to the kind's own routine or, once the
 * tables are open, to the register engine. The hooks registered here connect the engine to the
 * card forms, buffers, check, write and removal. They share session variables and open work areas,
 * so both must be in place before the engine runs.
 */
#include "warehouse/cards/card_register.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "library/screen/register_engine.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_family.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_write.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;

constexpr const char* kGoodsFilter = "(FIELD->TOWAR=\"T\".OR.FIELD->TOWAR=\" \")";
constexpr int kPkwiuTable = 54;
constexpr int kRateCodes = 75;
constexpr int kWarehouses = 83;
// What a register of each kind closes at its end (when it was not open before).
constexpr int kClosedAfterCards[] = {71, 83, 72, 73, 75, 48, 90, 54, 77, 82, 15, 33};
constexpr int kClosedAfterCounts[] = {71, 73, 87, 85, 83, 48};
constexpr int kClosedAfterPrices[] = {71, 83, 88, 86};

// The spans point at constants with static lifetime, so OpenedTables can keep one without copying.
// An unknown kind gets the card list, though runKernel then opens nothing for it.
std::span<const int> closedAfter(const std::string& kind) {
  if (kind == "IW") return kClosedAfterCounts;
  if (kind == "PC") return kClosedAfterPrices;
  return kClosedAfterCards;
}

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A private variable hides an outer one of the same name until the running routine ends, so a
// nested register leaves its caller's values alone.
void declareOwn(const char* name, Value initial) { xbase::context().memvars.declarePrivate(name, std::move(initial)); }

// The report variables a card register declares for its printouts: its
// own, for its life - a register opened after it (the customers' "Szukaj"
// that SZUK would send elsewhere, a report's range) never meets them.
void declareReportVariables() {
  for (const char* name : {"EKR", "GR", "M1", "M3", "A_WSKMAG", "A_NAZWA", "A_JM", "A_WARTAKT", "R_WARZPOCZ", "A_WYR",
                           "AA_NAZWA", "RR_WYR", "RR_MAGAZYN", "RR_KONTOMAT", "RR_SWW", "RR_DATAPOCZ", "RR_NAZWA",
                           "RR_NAZWA1", "RR_JM", "RR_RODZT"})
    declareOwn(name, Value());
  declareOwn("AKT", Value(" "));
  declareOwn("SZUK", Value(1));
  for (const char* name : {"R_CENA", "R_WARTOSC", "A_STANAKT", "A_WARTOSC", "A_POZIOM", "RR_NRDOK"})
    declareOwn(name, Value(0));
  const std::pair<const char*, int> columns[] = {{"WCEN", 15},   {"KCEN", 11},  {"WWAR", 16},  {"KWAR", 11},
                                                 {"WCENA1", 15}, {"KCENA1", 38}, {"WWAR1", 16}, {"KWAR1", 38}};
  for (const auto& [name, width] : columns) declareOwn(name, Value(width));
}

// The tables of the list a register opened, closed at its end.
class OpenedTables {
 public:
  // Must be built before the register opens anything: it notes which listed tables are open
  // already, and those stay open. With 71 open before and 83 opened later, 83 is closed and 71 is
  // not.
  explicit OpenedTables(std::span<const int> closed) : closed_(closed) {
    for (const int number : closed_)
      if (catalogue::areaOfTable(number) > 0) before_.push_back(number);
  }
  ~OpenedTables() {
    for (const int number : closed_)
      if (std::ranges::find(before_, number) == before_.end() && catalogue::areaOfTable(number) > 0)
        catalogue::closeTable(number);
  }
  OpenedTables(const OpenedTables&) = delete;
  OpenedTables& operator=(const OpenedTables&) = delete;

 private:
  std::span<const int> closed_;
  std::vector<int> before_;
};

bool openByName(const char* function) { return xbase::functions().call(function, xbase::ValueList{}).logicalOr(false); }

// EWIDUSE of kind "KA".
bool openCardTables(const std::string& table) {
  // A failure part way returns at once and leaves the earlier tables open; the OpenedTables object
  // in runKernel closes those on its list.
  if (!catalogue::openTable(kProductsTable, "")) return false;
  catalogue::openedTable(kProductsTable)->setFilter(kGoodsFilter);
  if (!catalogue::openTable(kSubstitutesTable, "") || !catalogue::openTable(kPkwiuTable, "")) return false;
  if (table == "KM") {
    if (!openByName("OTWKM") || !openByName("OTWJORG")) return false;
    // Selected last, after the opens, so that the register starts in its own area: the stock cards
    // here, the products below.
    areas().select(catalogue::areaOfTable(kStockCardsTable));
    return true;
  }
  if (!catalogue::openTable(kRateCodes, "") || !catalogue::openTable(kStockCardsTable, "")) return false;
  areas().select(catalogue::areaOfTable(kProductsTable));
  return true;
}

// EWIDKER. The stocktaking and repricing registers open their tables,
// choose their operation and run the engine in their own routine (kind +
// "EWID"), which keeps its tables open for the engine's run.
void runKernel(console::Console& console, const std::string& kind, const std::string& table) {
  screen::drawFrame(console, kind == "PC" ? polish("WPROWADZANIE NOWYCH CEN") : "", "");
  // Cleared first, then set to 1 below when the kind is unknown or a card table fails to open.
  setValue("BLAD", Value(0));
  const OpenedTables opened(closedAfter(kind));
  if (kind == "IW" || kind == "PC") {
    xbase::functions().call(kind + "EWID", xbase::ValueList{});
    return;
  }
  if (kind != "KA" || !openCardTables(table)) {
    setValue("BLAD", Value(1));
    return;
  }
  xbase::functions().call(kind + "START", xbase::ValueList{});
  screen::RegisterCall call;
  call.top = 5;
  call.bottom = 5;
  call.left = 1;
  call.right = 78;
  call.area = Value(table);
  call.condition = Value(".t.");
  // The engine's hooks are named with this suffix: DS_KA, GT_KA, SP_KA and the others registered
  // below.
  call.suffix = kind;
  call.reuseDeleted = Value(false);
  call.linesPerRecord = Value(1);
  call.helpCodes = cardRegisterHelpTopics();
  screen::runRegister(console, call);
}

// Read anew at each delete check, so a parameter changed during the session takes effect. Lots
// count only under "R", the letter readValuation takes for delivery lots.
RemovalSettings removalSettings() {
  RemovalSettings s;
  s.mode = openingBalanceMode() ? CardMode::OpeningBalance : CardMode::Cards;
  s.lots = textValue("MKCKMCENA") == "R";
  s.year = textValue("MKCMC").substr(0, 2);
  s.priceDecimals = intValue("A_ROU2", 2);
  return s;
}

// KASKA: the delete check of the card in hand.
bool cardMayBeDeleted() {
  const bool products = registerTable() == CardTable::Products;
  // The area under this alias must be open and stand on the card to delete, as its current record
  // is read below.
  table::Table& t = *areas().table(areas().areaOf(products ? "KC" : "KM"));
  // A returned text is the reason for refusal and is shown to the user; no text lets the deletion
  // go on.
  const std::optional<std::string> refused =
      products ? removeProductDependents(catalogue::RecordMap<ProductCard>(t.layout()).read(t), removalSettings())
               : removeStockCardDependents(catalogue::RecordMap<StockCard>(t.layout()).read(t), removalSettings());
  if (refused) catalogue::ask(*refused, {});
  return !refused;
}

console::Console* theConsole() { return console::currentConsole(); }

void registerCardHooks(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  table.add("DS_KA", [](Args& a) {
    if (a[2].logicalOr(false) || switchOn("WS_WYS")) {
      prepareCardBuffers(false);
      if (console::Console* console = theConsole()) paintCard(*console);
    }
    return Value();
  }, Reach::Program);
  table.add("GRUPKA", nothing, Reach::Program);
  table.add("STR_KA", nothing, Reach::Program);
  table.add("SZUKKA", [](Args&) { return xbase::functions().call("KASZUK", xbase::ValueList{}); }, Reach::Program);
  table.add("KAEKR", [](Args&) {
    if (console::Console* console = theConsole()) paintCardFrame(*console);
    return Value();
  }, Reach::Program);
  table.add("US_KA", [](Args& a) {
    prepareCardBuffers(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  // The mode comes in the second argument here, but in the first for US_KA, SP_KA and RP_KA; "D"
  // means adding and a missing one counts as a change.
  table.add("GT_KA", [](Args& a) {
    const bool adding = a[1].strOr("A") == "D";
    if (adding) blankCardBuffers();
    console::Console* console = theConsole();
    if (console == nullptr) return Value();
    if (registerTable() == CardTable::Products) readProductCardForm(*console, adding);
    else readStockCardForm(*console, adding);
    return Value();
  }, Reach::Program);
  table.add("SP_KA", [](Args& a) { return Value(checkCardBeforeWrite(a[0].strOr("A") == "D")); }, Reach::Program);
  // Does not look at SP_KA's answer itself; the caller has to heed it.
  table.add("RP_KA", [](Args& a) {
    writeCard(a[0].strOr("A") == "D");
    return Value();
  }, Reach::Program);
  table.add("KAS_KA", [](Args&) { return Value(cardMayBeDeleted()); }, Reach::Program);
}

}  // namespace

Value cardRegisterHelpTopics() {
  xbase::ValueList topics;
  for (int i = 1; i <= 10; ++i) topics.emplace_back("EW_KART" + std::to_string(i));
  return Value::makeArray(std::move(topics));
}

void runCardRegister(console::Console& console, const std::string& kind, const std::string& mode,
                     const std::string& table) {
  // Has to come first: the private variables declared after it belong to this routine and end with
  // it.
  const xbase::Routine routine("GMEWID");
  declareReportVariables();
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("A_ZB", Value(kind));
  memvars.declarePrivate("A_DO", Value(mode));
  memvars.declarePrivate("AKC", Value(table));
  memvars.declarePrivate("ZBS", Value(kind));
  // Built after the routine object, this and the next object are destroyed before it, while the
  // private variables still exist.
  const PricePicturesKept pictures;
  const CardKeysKept keys;
  // Set before runKernel, so that the stocktaking routine called there already finds it false.
  if (kind == "IW") setValue("PARFIFO", Value(false));
  runKernel(console, kind, table);
}

void registerCardRegisterFunctions(xbase::FunctionTable& table) {
  // Without arguments it opens the product cards (KA, KC); without a console it does nothing.
  table.add("GMEWID", [](Args& a) {
    if (console::Console* console = theConsole())
      runCardRegister(*console, std::string(a[0].strOr("KA")), std::string(a[1].strOr("KA")),
                      std::string(a[2].strOr("KC")));
    return Value();
  }, xbase::Reach::Program);
  registerCardHooks(table);
}

}  // namespace gm::cards
