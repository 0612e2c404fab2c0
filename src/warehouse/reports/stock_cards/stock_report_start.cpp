/*
 * Registers the xBase functions that print card reports and carries a user from the menus to a
 * finished run. WYDKART opens the card tables, selects the chosen file and starts the output
 * chooser, with a scope object that undoes everything on the way out. STARTKA sets default report
 * values, asks for report, variant, day and options, and then either shows a stock total or fills
 * the work table. The steps hand their choices on as session variables, not as arguments: menus
 * and form assign them, the run's options are read back from them, and the scope needs them once
 * more to find the table to close.
 */
#include "warehouse/reports/stock_cards/stock_report_start.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "library/output/output_chooser.h"
#include "library/output/output_path.h"
#include "library/screen/form_reader.h"
#include "library/screen/frame.h"
#include "library/screen/light_bar_menu.h"
#include "library/session/remembered_conditions.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/stock_cards/stock_report_columns.h"
#include "warehouse/reports/stock_cards/stock_report_layouts.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"
#include "warehouse/reports/stock_cards/stock_report_form.h"
#include "warehouse/reports/stock_cards/stock_report_menu.h"
#include "warehouse/reports/stock_cards/stock_report_run.h"

namespace gm::reports::stock_cards {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// The report values the start declares and the end releases.
const char* const kReportValues[] = {"WZEST",    "WWERS",    "F_MAG_O",  "F_MAG_D", "A_SWW1", "A_SWW2",
                                     "A_SWWX",   "MSWX",     "F_JEDN",   "A_NAZWA1", "A_NAZWA2", "A_RODZST",
                                     "A_STAN0",  "A_REZ0",   "A_LIMIT",  "CENAW",   "N_RUCH", "E_DATA1",
                                     "F_LOK",    "NMARZA",   "WYBR_MC",  "DAT1",     "DATADO",   "A_KU1",    "A_KU2",    "A_RODZT",  "A_PUSTYCN", "WSORT", "A_GLDOST", "WALWYDR", "WALCENW", "A_GRUPA", "L_JM", "E_PODSUM",
                                     "A_NAZWA",  "L_RESZTA", "A_ARCH",   "A_GRUPB", "A_DOKB", "A_RODZB", "A_DOST", "A_ZALEG",
                                     "DAT2",     "DAT3",     "A_TPODS",  "A_MARGL"};

Value arrayOf(const std::vector<std::string>& texts) {
  xbase::ValueList items;
  for (const std::string& text : texts) items.emplace_back(text);
  return Value::makeArray(std::move(items));
}

std::string blanks(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

// Report 9's month proposed: the 28th of the cards' month less 60 days,
// as "YYMM". Month 13, after December, counts as December; the opening
// month 00 as January.
std::string monthBeforeLast() {
  // Two months back results whatever the lengths of the months between: 202403 gives 28 March
  // 2024, 60 days earlier is 28 January, so "2401". The opening month 202400 counts as January and
  // crosses the year, from 28 January to 29 November 2023, "2311". The day 28 exists in every
  // month, so the date is valid in February too.
  const int month = fullMonth(sessionText("MKCMC", "0001"));
  const int inYear = std::clamp(month % 100, 1, 12);
  const xbase::Date day = xbase::Date::fromJulian(xbase::Date::fromYmd(month / 100, inYear, 28).julian() - 60);
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", day.year() % 100, day.month());
  return text;
}

// Runs once per start, before the first menu, so what the user enters in a pass that is then
// abandoned stands as the proposal in the next one. WZEST and WWERS are deliberately not among the
// values set here: they appear only once a variant is chosen, and ReportScope takes the presence
// of WZEST as the sign that there are options to read.
void declareDefaults() {
  const int indexWidth = sessionNumber("DL_S", 15);
  const int warehouseWidth = sessionNumber("DL_MG", 3);
  // The blank keys are as wide as the warehouse and index fields, whose widths come from the
  // session. The work table in the run takes its field widths from the same two settings and the
  // same fallbacks, 3 and 15.
  for (const char* name : {"F_MAG_O", "F_MAG_D"}) assignPublic(name, Value(blanks(warehouseWidth)));
  for (const char* name : {"A_SWW1", "A_SWW2", "A_SWWX"}) assignPublic(name, Value(blanks(indexWidth)));
  assignPublic("MSWX", Value(std::string(static_cast<std::size_t>(indexWidth), '?')));
  assignPublic("F_JEDN", Value(blanks(6)));
  assignPublic("A_NAZWA1", Value(blanks(40)));
  assignPublic("A_NAZWA2", Value(blanks(20)));
  assignPublic("A_RODZST", Value("A"));
  // Only a setting that begins with "T" switches this on; an absent one falls back to "N" and so
  // to false.
  assignPublic("A_STAN0", Value(sessionText("MEMSTAN0", "N").starts_with("T")));
  assignPublic("A_REZ0", Value(true));
  assignPublic("A_LIMIT", Value(0));
  assignPublic("CENAW", Value("cenaakt"));
  assignPublic("N_RUCH", Value(3));
  assignPublic("E_DATA1", Value(cardYearStart()));
  assignPublic("WYBR_MC", Value(monthBeforeLast()));
  assignPublic("F_LOK", Value("??????"));
  assignPublic("NMARZA", Value(0.0));
  assignPublic("DATADO", Value(xbase::today()));
  for (const char* name : {"A_KU1", "A_KU2"}) assignPublic(name, Value(blanks(14)));
  assignPublic("A_RODZT", Value(blanks(10)));
  assignPublic("A_PUSTYCN", Value(false));
  assignPublic("WSORT", Value("1"));
  assignPublic("A_GLDOST", Value(blanks(15)));
  assignPublic("L_JM", Value(1));
  assignPublic("E_PODSUM", Value(sessionText("MEMPODSUME", "N").starts_with("T")));
  for (const char* name : {"WALWYDR", "WALCENW"}) assignPublic(name, Value(sessionText("MKCWAL0", "PLN")));
  assignPublic("A_NAZWA", Value(2));
  assignPublic("L_RESZTA", Value(true));
  assignPublic("A_ARCH", Value(false));
  for (const char* name : {"A_GRUPB", "A_RODZB"}) assignPublic(name, Value(1));
  for (const char* name : {"A_DOKB", "A_DOST"}) assignPublic(name, Value(2));
  assignPublic("A_ZALEG", Value(false));
  for (const char* name : {"A_TPODS", "A_MARGL"}) assignPublic(name, Value(false));
}

// Report D's days: deliveries from the start of the quarter, no movement
// from the start of the month to today.
void rotationDays() {
  const xbase::Date today = xbase::today();
  // The integer division drops the months already begun in the quarter: for August (8 - 1) / 3 is
  // 2, times 3 plus 1 is 7, so the first of July.
  assignPublic("DAT1", Value(xbase::Date::fromYmd(today.year(), (today.month() - 1) / 3 * 3 + 1, 1)));
  assignPublic("DAT2", Value(xbase::Date::fromYmd(today.year(), today.month(), 1)));
  assignPublic("DAT3", Value(today));
}

// Goes by kReportValues, the same list that makes up the key of the remembered conditions. A new
// report value has to be entered there, otherwise it outlives the report and a change of it goes
// unnoticed when two runs are compared.
void releaseValues() {
  for (const char* name : kReportValues) xbase::context().memvars.release(name);
}

// The common mark for a start that leaves no work table to print: no console, Esc in the report
// menu, a run that failed, or a total already shown in a message.
void cancel() { xbase::context().memvars.assign("TWYB", Value("R")); }

// AKC is the private that cardReports declares with the chosen file, so the menus offered here
// follow the file selected there.
MenuSetting menuSetting() {
  MenuSetting setting;
  setting.productFile = text_rule::trimmed(sessionText("AKC")) == "KC";
  // The export sink is asked first, so an export counts as a spreadsheet even while T holds "E";
  // the printer is what remains.
  setting.output = output::OutputPath::current().exportSink() != nullptr ? Output::Spreadsheet
                   : sessionText("T") == "E"                            ? Output::Screen
                                                                        : Output::Printer;
  setting.priceName3 = text_rule::trimmed(sessionText("MKCCENA3"));
  setting.priceName4 = text_rule::trimmed(sessionText("MKCCENA4"));
  return setting;
}

// Report 3's minimum or maximum (and on warehouse cards what the minimum is
// measured against); none on Esc.
std::optional<LimitCheck> chooseLimit(console::Console& console, const MenuSetting& setting, char variantRow) {
  // The row arrives as a number counted from 1, not as the digit character '2'. The second row is
  // the maximum, which needs no further question.
  if (variantRow == 2) return LimitCheck::BelowMaximum;
  if (setting.productFile) return LimitCheck::BelowMinimum;
  const int chosen = screen::verticalMenu(
      console, 10, 30, arrayOf({pl("1 względem stanu aktualnego"), pl("2 względem stanu do wydania")}), 1, "");
  if (chosen == 0) return std::nullopt;
  return chosen == 1 ? LimitCheck::BelowMinimum : LimitCheck::BelowMinimumToIssue;
}

// The variant menu of the report; none on Esc.
// Report B variant 2: the grouping and, by index, whether each document
// is listed; false on Esc.
bool choosePkwiuGrouping(console::Console& console) {
  const int grouping =
      screen::verticalMenu(console, 10, 30, arrayOf({pl("1 wg indeksów"), "2 wg rodzaju towaru", "3 wg PKWiU"}), 1, "");
  if (grouping == 0) return false;
  assignPublic("A_GRUPB", Value(grouping));
  // Documents can be listed singly only when grouping by index; for the other two groupings A_DOKB
  // keeps the value it had.
  if (grouping != 1) return true;
  const int documents = screen::verticalMenu(
      console, 12, 30, arrayOf({pl("1 Wartości dla poszczególnych dokumentów"), "2 Dokumenty sumarycznie"}), 2, "");
  if (documents == 0) return false;
  assignPublic("A_DOKB", Value(documents));
  return true;
}

// Besides returning the variant key, this sets the values that follow from the choice, A_LIMIT and
// the days of report D. An empty result is no cancellation: startReport goes back to the report
// menu.
std::optional<char> chooseVariant(console::Console& console, char report, const MenuSetting& setting) {
  const std::vector<VariantItem> items = variantItems(report, setting);
  if (report == '4') assignPublic("A_LIMIT", Value(static_cast<int>(LimitCheck::AboveMaximum)));
  if (report == '7' && setting.output == Output::Screen) {
    catalogue::ask(pl("Zestawienie tylko na drukarkę"), {});
    return std::nullopt;
  }
  if (report == 'D') rotationDays();
  // A report without variants to choose from shows no menu and takes its fixed key; this also
  // keeps the indexing below from meeting an empty list.
  if (items.empty()) return defaultVariant(report);
  std::vector<std::string> texts;
  for (const VariantItem& item : items) texts.push_back(item.text);
  const int chosen = screen::verticalMenu(console, 8, 20, arrayOf(texts), 1, "");
  if (chosen == 0) return std::nullopt;
  if (report == '3') {
    const std::optional<LimitCheck> limit = chooseLimit(console, setting, static_cast<char>(chosen));
    if (!limit) return std::nullopt;
    assignPublic("A_LIMIT", Value(static_cast<int>(*limit)));
  }
  // The key is taken from the item, not made from the row number, because the list depends on the
  // report and the setting. The menu counts from 1, hence the subtraction; the 0 of Esc has
  // already been dealt with above.
  const char variant = items[static_cast<std::size_t>(chosen - 1)].variant;
  if (report == 'B' && variant == '2' && !choosePkwiuGrouping(console)) return std::nullopt;
  return variant;
}

// Report 1 variant 1 on screen: the whole stock's value and quantity in a
// message; the report then ends.
void showStockTotal(const StockReportOptions& options) {
  // Computed straight from the cards, without opening the work table.
  const StockLineRow total = stockTotal(options);
  const ReportPictures pictures = ReportPictures::forOutput(true);
  const std::string value = valueCell(total.value, pictures, cards::pricesHidden()).str();
  const std::string quantity = pictured(total.quantity, pictures.quantity, pictures.quantityWidth);
  catalogue::ask(stockTotalLabel(options.stockKind) + text_rule::trimmed(value) + ";Cena:" + options.priceName +
                     ";Stan:" + text_rule::trimmed(quantity),
                 {});
  cancel();
}

// The run's choices remembered under the report key and variant; the user
// is told when the same choices made the table left from the last run.
void rememberRunConditions(const StockReportOptions& options) {
  // The existence of the work table is part of the question, so this must come before
  // runStockReport, which opens the table and fills it afresh.
  const std::vector<std::string> names(std::begin(kReportValues), std::end(kReportValues));
  session::rememberConditions(std::string{options.report, options.variant}, session::conditionKey("", names),
                              native::fileExists(workTableFile(options)));
}

// Each pass of the loop is one attempt at a report. Esc in the report menu ends it with cancel(),
// whereas leaving a later menu, the day or the form leads back to the report menu.
void startReport() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return cancel();
  declareDefaults();
  const MenuSetting setting = menuSetting();
  const std::vector<std::string> rows = reportMenuRows(setting);
  int initial = 1;
  for (;;) {
    const int row = screen::verticalMenu(*console, 5, 2, arrayOf(rows), initial, "");
    if (row == 0) return cancel();
    // Keeps the light bar on the report last chosen when a later step is abandoned.
    initial = row;
    const char report = reportKeyOfRow(rows, row);
    const std::optional<char> variant = chooseVariant(*console, report, setting);
    // The day is asked only after a variant has been chosen, since the test stops at the first
    // failure.
    if (!variant || !readReportDay(*console, report)) continue;
    // Both must be assigned before the options are read from the session, as fromSession() is
    // given no arguments.
    assignPublic("WZEST", Value(std::string(1, report)));
    assignPublic("WWERS", Value(std::string(1, *variant)));
    if (!readOptionForm(*console, report, *variant, setting)) continue;
    const StockReportOptions options = StockReportOptions::fromSession();
    // the cards narrowed by the form: said on the frame, in inverse
    if (options.rangesSet()) console->screen().write(3, 68, " GRUPA !! ", console::Attr{0, 7});
    if (report == '1' && *variant == '1' && setting.output == Output::Screen) return showStockTotal(options);
    rememberRunConditions(options);
    // On success TWYB is left alone and the work table stays open for printing; ReportScope closes
    // it later.
    if (!runStockReport(options)) return cancel();
    return;
  }
}

// What every way out of a report gives back: the work table closed (and
// erased with MEMWYDR "T"), the report values released, the work areas as
// they were.
class ReportScope {
 public:
  ReportScope() : areas_(xbase::context().extension<table::WorkAreas>()) {}
  // The order matters: the options that name the work table are read from the session, so the
  // table is closed before the values are released. Without WZEST no report was chosen, and there
  // is no table name to form.
  ~ReportScope() {
    forgetStockLayouts();
    if (xbase::context().memvars.find("WZEST") != nullptr)
      closeStockWorkTable(StockReportOptions::fromSession(), sessionFlag("MEMWYDR"));
    releaseValues();
  }
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;

 private:
  // Must stay declared ahead of kept_, whose initialiser uses it. Members are destroyed after the
  // destructor's body, so the saved area state goes last, once the work table is closed.
  table::WorkAreas& areas_;
  table::SavedAreaState kept_{areas_};
};

// The products are opened for both kinds, the warehouse cards only with MEMKM. On false some
// tables may already be open; the caller's ReportScope deals with them.
bool openCardTables(const std::string& kind) {
  if (sessionFlag("MEMKM") && !catalogue::openTable(cards::kStockCardsTable, "")) return false;
  if (!catalogue::openTable(cards::kProductsTable, "")) return false;
  // Reports on either file see only products whose towar is "T" or blank.
  catalogue::openedTable(cards::kProductsTable)->setFilter("(towar=\"T\".OR.towar=\" \")");
  if (sessionFlag("MEMJO") && !catalogue::openTable(83, "")) return false;
  table::Table* chosen = cards::tableOfAlias(kind);
  if (chosen == nullptr) return false;
  // Selected last, so that the chosen file is current whichever table was opened last.
  cards::workAreas().select(chosen->area());
  return true;
}

// An argument other than "KM", or none, means the product file. The locals are destroyed in
// reverse order: the pictures first, then the scope, then the routine, so the scope's clean-up
// still runs inside the routine. The scope is made before the tables are opened, which covers the
// early return as well.
Value cardReports(xbase::Args& args) {
  const std::string kind = text_rule::trimmed(args[0].strOr("KC")) == "KM" ? "KM" : "KC";
  xbase::Routine routine("WYDKART");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const char* name : {"A_ZB", "NZ", "A_DO", "NT"}) memvars.declarePrivate(name, Value("KA"));
  memvars.declarePrivate("ZN", Value(0));
  memvars.declarePrivate("AKC", Value(kind));
  if (console::Console* console = console::currentConsole())
    screen::drawFrame(*console, pl(kind == "KM" ? "KARTOTEKA MAGAZYNOWA - WYDRUKI" : "KARTOTEKA PRODUKTÓW - WYDRUKI"),
                      "");
  const ReportScope scope;
  // Amounts in the pictures of the base currency, as the cards show them.
  const cards::PricePicturesKept pictures;
  if (!openCardTables(kind)) return Value();
  // Built from the privates, so those declared above must already hold their values.
  output::ChooserRequest request = output::ChooserRequest::fromPrivates();
  request.report.name = pl(kind == "KM" ? "Kartoteka Magazynowa" : "Kartoteka Produktów");
  output::chooseOutput(request);
  return Value();
}

}  // namespace

// The names are entered with program reach. startReport takes no arguments and returns nothing, so
// it goes through layoutHook, while cardReports already has the signature of a table function.
void registerStockReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTKA", layoutHook<startReport>, Reach::Program);
  table.add("WYDKART", cardReports, Reach::Program);
  // the preview of a card listing searches nothing
  table.add("WYDSZUK_K", [](xbase::Args&) { return Value(); }, Reach::Program);
  registerStockReportLayouts(table);
}

}  // namespace gm::reports::stock_cards
