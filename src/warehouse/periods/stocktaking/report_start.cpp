/*
 * Prepares a stocktaking report before its rows are shown: asks for the warehouse range, the
 * report and its form, then filters and orders the count rows. The choices go into reportState,
 * which the print and preview hooks read, and into session variables. The filter refers to A_MAG1
 * and A_MAG2 by name, so they are declared first. Giving up at a step goes through cancel, which
 * clears the filters and sets the cancel variable. The count sheet, report 5, has its own dialog
 * and order and skips the choice of form.
 */
#include "warehouse/periods/stocktaking/report_start.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/index_state.h"
#include "library/output/report_state.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/light_bar_menu.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/report_support.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

void registerPrintedReportHooks(xbase::FunctionTable& table);
void registerCountSheetHooks(xbase::FunctionTable& table);
void registerPreviewHooks(xbase::FunctionTable& table);

namespace {

using catalogue::polish;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }

// The box of the warehouse range; it stays while the report is chosen.
constexpr console::Rect kRangeBox{6, 4, 9, 23};

// The warehouse range in its box, each code checked as FMAG checks it; the
// first goes left-aligned into an empty second, so that a code typed over
// it replaces it whole.
bool typedRange() {
  const std::string blank(cards::kWarehouseCodeWidth, ' ');
  Value from(blank), to(blank);
  drawFormBox(kRangeBox, console::kSingleFrame);
  PromptedField first = warehouseField(7, 5, "Magazyn od: ", &from);
  // The field's own check is copied into known before it is replaced. A refused code leaves the
  // second field alone, and a limit already typed there is kept.
  first.check = [&to, known = first.check](const Value& v) {
    std::optional<std::string> refusal = known(v);
    if (!refusal && catalogue::trimmed(to.strOr("")).empty())  // F_ODW, for a code accepted
      to = Value(catalogue::padded(catalogue::trimmed(v.strOr("")), cards::kWarehouseCodeWidth));
    return refusal;
  };
  if (!readPromptedFields({std::move(first), warehouseField(8, 5, "        do: ", &to)}))
    return false;
  memvars().assign("A_MAG1", Value(cards::warehouseLimit(from.strOr(""))));
  memvars().assign("A_MAG2", Value(cards::warehouseLimit(to.strOr(""))));
  return true;
}

// The price kinds of the count sheet: the card's own, the levels shown, none.
struct PriceKind {
  // 0 is the card's own price, 1 to 4 a price level, -1 no price.
  int kind;
  std::string caption;
};
// Levels not marked T are left out, so a position in the list is not a price kind: with levels 1
// and 3 shown the kinds are 0, 1, 3 and -1.
std::vector<PriceKind> priceKinds() {
  std::vector<PriceKind> kinds{{0, polish("Kartotekowa")}};
  const char* shown[] = {"MEMCENAZ", "MEMCENAB", "MEMCENAH", "MEMCENAD"};
  for (int level = 1; level <= 4; ++level)
    if (documents::textValue(shown[level - 1]) == "T")
      kinds.push_back({level, documents::textValue("MKCCENA" + std::to_string(level))});
  kinds.push_back({-1, "Bez ceny"});
  return kinds;
}

// The count sheet's options in one dialog: the book quantity, the price
// kind, the extra lines (editable while their box is checked), the order
// and the page per kind or location (each only with its order); false
// unless confirmed with OK.
bool typedSheetOptions(StocktakingReportState& s) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  CountSheetOptions& kept = countSheetOptions();
  const std::vector<PriceKind> kinds = priceKinds();
  screen::DropDownList prices;
  for (const PriceKind& k : kinds) {
    prices.labels.push_back(k.caption);
    prices.values.emplace_back(static_cast<double>(prices.values.size() + 1));
  }
  prices.defaultPosition = 1;
  // The fields are bound to these locals, which must outlive the dialog. The extra lines and page
  // choices start from the kept options; the book quantity, price and order start afresh.
  Value withBook(false), price(1.0), extra(kept.extraLines), order(1.0), kindPage(kept.kindPerPage),
      locationPage(kept.locationPerPage);
  std::array<Value, 5> lines;
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto box = [&fields](Value& value, int row, const char* label, std::function<bool()> when = {}) {
    fields.push_back(screen::makeCheckBox(console::bindTo(value), row, 0));
    fields.back()->description = polish(label);
    if (when) fields.back()->when = [when = std::move(when)](screen::FormField&) { return when(); };
  };
  box(withBook, 0, " z ilością kartotekową");
  fields.push_back(screen::makeDropDown(prices, console::bindTo(price), 1, 0));
  fields.back()->prompt = "Rodzaj ceny:";
  box(extra, 2, " linie dodatkowe");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = Value(catalogue::padded(kept.lines[i], 50));
    fields.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        3 + static_cast<int>(i), 0, console::bindTo(lines[i]), "ADOD_LINIE", std::string(50, 'X'))));
    fields.back()->when = [&extra](screen::FormField&) { return extra.logicalOr(false); };
  }
  fields.push_back(screen::makeDropDown(
      {{"Magazyn+Indeks", "Lokalizacja", "Nazwa", "Rodzaj towaru+Nazwa"}, {Value(1.0), Value(2.0), Value(3.0), Value(4.0)}, 1},
      console::bindTo(order), 8, 0));
  fields.back()->prompt = polish("Kolejność  :");
  // The conditions read order when they are asked, not here, so the box follows a change of order
  // within the dialog.
  box(kindPage, 9, " każdy rodzaj towaru od nowej strony", [&order] { return order.numOr(1) == 4; });
  box(locationPage, 10, " każda lokalizacja towaru od nowej strony", [&order] { return order.numOr(1) == 2; });
  fields.push_back(screen::makeOkButton({}, 12, 16));
  fields.push_back(screen::makeCancelButton({}, 12, 24));
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  // Nothing is stored before this point, so a dialog given up leaves the kept options and the
  // report's state as they were.
  if (screen::formDialog(*console, polish("Arkusz spisu z natury"), pointers, {}) != 1) return false;
  s.withBook = withBook.logicalOr(false);
  kept.extraLines = extra.logicalOr(false);
  for (std::size_t i = 0; i < lines.size(); ++i) kept.lines[i] = catalogue::rightTrimmed(std::string(lines[i].strOr("")));
  // Turns the chosen position into an index held within the list: with kinds 0, 1, 3 and -1,
  // position 3 gives index 2 and so kind 3.
  const std::size_t chosenPrice = std::clamp<std::size_t>(static_cast<std::size_t>(price.numOr(1)), 1, kinds.size()) - 1;
  s.priceKind = kinds[chosenPrice].kind;
  s.priceCaption = s.priceKind < 0 ? "" : catalogue::trimmed(kinds[chosenPrice].caption);
  s.order = static_cast<int>(order.numOr(1));
  // Stored only under the order it belongs to, so a report in another order leaves the earlier
  // choice in place.
  if (s.order == 4) kept.kindPerPage = kindPage.logicalOr(false);
  if (s.order == 2) kept.locationPerPage = locationPage.logicalOr(false);
  return true;
}

// The order of the count sheet as a temporary index over the rows.
void buildSheetOrder(table::Table& rows, int order) {
  // The first key is a placeholder, as order 1 uses the table's own first order. The others begin
  // with NR_REMAN, which keeps the rows of one stocktaking together.
  static const char* keys[] = {"", "FIELD->NR_REMAN+FIELD->LOKALIZ+FIELD->SWW",
                               "FIELD->NR_REMAN+FIELD->WYR+FIELD->MAGAZYN+FIELD->NAZWA",
                               "FIELD->NR_REMAN+FIELD->RODZT+FIELD->NAZWA"};
  if (order <= 1) {
    rows.setOrder(1);
    return;
  }
  rows.createOrder({output::reportTemporaryIndex(), keys[order - 1]});
}

// The report given up: no filter of it stays on the rows.
bool cancel() {
  endStocktakingReport();
  // STARTIW drops the returned false, so this variable is what carries the refusal out of the
  // hook.
  memvars().assign(output::report_variable::kCancel, Value("R"));
  return false;
}

}  // namespace

bool startStocktakingReport() {
  cards::finishStoppedUnits();
  StocktakingReportState& s = reportState();
  s.reset();
  // Set before the first possible cancel, because endStocktakingReport uses it to choose the table
  // to select.
  s.perLot = documents::switchOn("PARFIFO");
  // The report's own range and choice, for the printout's life (the
  // driver's frame): never a value some other register left behind.
  for (const char* name : {"A_MAG1", "A_MAG2"}) memvars().declarePrivate(name, Value(std::string(3, ' ')));
  memvars().declarePrivate("ANRZ", Value(std::string()));
  table::Table* rows = catalogue::openedTable(s.perLot ? kLotCountRowsTable : kCountRowsTable);
  console::Console* console = console::currentConsole();
  if (rows == nullptr || console == nullptr) return cancel();
  const console::ScreenRegionGuard underRange(console->screen(), kRangeBox);
  if (!typedRange()) return cancel();
  const bool printed = !output::ReportVariables::onScreen();
  std::vector<std::string> reports{polish("1.Różnice inwentaryzacyjne"), "2.Rozliczenie inwentaryzacji",
                                   polish("3.Zestawienie nadwyżek inwentaryzacyjnych"),
                                   polish("4.Zestawienie niedoborów inwentaryzacyjnych")};
  // The count sheet is offered for printing alone, so a preview lists four reports.
  if (printed) reports.push_back("5.Arkusz spisu z natury");
  s.report = menuChoice(7, 30, reports);
  if (s.report <= 0) return cancel();
  memvars().assign("ANRZ", Value(std::to_string(s.report)));
  if (s.report == 5 && !typedSheetOptions(s)) return cancel();
  std::string filter;
  if (!catalogue::trimmed(memvars().find("A_MAG1")->strOr("")).empty()) filter += ".and.A_MAG1<=MAGAZYN";
  if (!catalogue::trimmed(memvars().find("A_MAG2")->strOr("")).empty()) filter += ".and.MAGAZYN<=A_MAG2";
  // Indexed by the report's number. Report 1 takes rows whose counted and book quantities differ,
  // 3 counted above book, 4 counted below; 2 and 5 take rows without a difference too.
  static const char* conditions[] = {"", ".and.STANFAKT#STANAKT", "", ".and.STANFAKT>STANAKT", ".and.STANFAKT<STANAKT", ""};
  filter += conditions[s.report];
  // Added unconditionally, so the filter holds at least one condition when the leading .and. is
  // cut off below.
  filter += ".and.NR_REMAN==NRREM";
  areas().select(rows->area());
  if (s.report == 5) buildSheetOrder(*rows, s.order);
  else rows->setOrder(1);
  // Cuts the 5 characters of the leading .and.: with a lower limit alone and report 3 the filter
  // begins A_MAG1<=MAGAZYN.and.STANFAKT>STANAKT.
  rows->setFilter(filter.substr(5));
  rows->first();
  // Returns before the test for no rows, so an empty count sheet is not refused.
  if (s.report == 5) {
    memvars().assign(output::report_variable::kSuffix, Value("AZN"));
    return true;
  }
  if (rows->eof()) {
    askUser(polish("BRAK RÓŻNIC"));
    return cancel();
  }
  const int form = menuChoice(14, 58, {"1.Pozycje", "2.Sumy"});
  if (form <= 0) return cancel();
  s.sums = form == 2;
  // The report's digit, then the form's: surpluses as sums give 32.
  memvars().assign("ANRZ", Value(std::to_string(s.report) + std::to_string(form)));
  if (s.sums && !printed) {
    // Previewed sums are read from the work table, under their own suffix; printed sums need no
    // such table, since printRow adds them up as the rows pass.
    if (!buildSumsPreview(*rows)) return cancel();
    memvars().assign(output::report_variable::kSuffix, Value("1IW"));
    return true;
  }
  rows->first();
  return true;
}

void registerStocktakingReportFunctions(xbase::FunctionTable& table) {
  table.add("STARTIW", [](xbase::Args&) {
    startStocktakingReport();
    return Value();
  }, xbase::Reach::Program);
  registerPrintedReportHooks(table);
  registerCountSheetHooks(table);
  registerPreviewHooks(table);
}

}  // namespace gm::stocktaking
