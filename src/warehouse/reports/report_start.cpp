/*
 * Carries a document report from its selection to its clean-up through hooks that the report
 * driver calls by name. startReport declares the filter values, then loops over unit kind, report
 * menu and filter form until a run succeeds or the user gives up. On success it leaves the values,
 * the report currency and the work table in place for the printing, and endReport undoes them
 * afterwards. On a cancel startReport calls endReport itself. The steps share their state through
 * memory variables, above all NZ for the report number and NT, which decides whether the closing
 * hooks act.
 */
#include "warehouse/reports/report_start.h"

#include "library/catalogue/dialogs.h"
#include "library/output/output_chooser.h"
#include "library/screen/frame.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/reports/filter_form.h"
#include "warehouse/reports/location_list.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_currency.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_menu.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_run.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/tabular_layout.h"
#include "warehouse/reports/work_table.h"

namespace gm::reports {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

std::string blanks(int width) { return std::string(static_cast<std::size_t>(width), ' '); }

// The report values of the data model, declared public at every start.
const std::vector<std::pair<const char*, int>>& textValues() {
  // A width of 0 stands for the index width, which declareDefaults reads from DL_S at each start
  // because this list is built only once.
  static const std::vector<std::pair<const char*, int>> values{
      {"F_MAG_P", 3},  {"F_SWW_O", 0},  {"F_SWW_D", 0},   {"F_SWWX", 0},     {"F_ROP", 4},     {"F_NRD_O", 10},
      {"F_NRD_D", 10}, {"F_KPRZ", 13},  {"F_K4", 13},     {"F_UW", 15},      {"F_KH", 15},     {"F_KH1", 15},
      {"F_KHZ", 15},   {"F_KHP", 15},   {"F_ODBOD", 15},  {"F_ODBDO", 15},   {"F_ODBZA", 15},  {"F_RRMM", 4},
      {"F_NRFAKOD", 14}, {"F_NRFAKDO", 14}, {"F_JEDN", 6}, {"CNRZLOD", 14}, {"CNRZLDO", 14},  {"RODZAJZS", 3},
      {"TEAMKL", 10},  {"S_MIASTO", 15}};
  return values;
}

// The values declareDefaults sets besides textValues(). releaseValues goes by these two lists, so
// a default added there must be added to one of them or it outlives the report.
const char* const kOtherValues[] = {"F_WYR", "F_MAG_O", "F_MAG_D", "F_RODZD", "F_PRZ",   "F_DAT_O", "F_DAT_D",
                                    "F_DATW_O", "F_DATW_D", "MSWW",  "CNRZLMAS", "NUMJM",  "DATAOST", "CMCPOCZ",
                                    "BEZWZ",   "BEZPZ",   "BEZPW",   "LWARTB",  "LPW",     "ZNAZWA",  "WALWYDR",
                                    "LEN_GR",  "WYDLEN"};

void declareDefaults() {
  const int indexWidth = sessionNumber("DL_S", 15);
  for (const auto& [name, width] : textValues()) assignPublic(name, Value(blanks(width == 0 ? indexWidth : width)));
  const std::string kind = sessionText("WYB_DOK", "**");
  // "**" means no particular document kind and becomes two blanks before the symbol and the sign
  // are looked up.
  const std::string code = kind == "**" ? "  " : kind;
  assignPublic("F_WYR", Value(sessionText("T_WYR", " ")));
  for (const char* name : {"F_MAG_O", "F_MAG_D"}) assignPublic(name, Value(sessionText("T_MAGAZYN", "   ")));
  assignPublic("F_RODZD", Value(documents::KindSymbols::fromSession().symbolOf(code)));
  assignPublic("F_PRZ", Value(signOfKind(code)));
  for (const char* name : {"F_DAT_O", "F_DAT_D", "F_DATW_O", "F_DATW_D"}) assignPublic(name, Value(xbase::Date()));
  assignPublic("MSWW", Value(std::string(20, '?')));
  assignPublic("CNRZLMAS", Value(std::string(14, '?')));
  assignPublic("NUMJM", Value(1));
  // The date 90 days before today.
  assignPublic("DATAOST", Value(xbase::today().plusDays(-90)));
  const std::string month = sessionText("MC", "0001");
  // The first two characters of MC followed by "01": "0507" gives "0501".
  assignPublic("CMCPOCZ", Value(month.substr(0, 2) + "01"));
  for (const char* name : {"BEZWZ", "BEZPZ", "BEZPW", "LWARTB"}) assignPublic(name, Value(true));
  for (const char* name : {"LPW", "ZNAZWA"}) assignPublic(name, Value(false));
  assignPublic("WALWYDR", Value(sessionText("MKCWAL0", "PLN")));
  assignPublic("LEN_GR", Value(0));
  assignPublic("WYDLEN", Value(120));
}

void releaseValues() {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const auto& [name, width] : textValues()) memvars.release(name);
  for (const char* name : kOtherValues) memvars.release(name);
}

void cancel() { xbase::context().memvars.assign("TWYB", Value("R")); }

// Item 7 is for WZ documents: the kind becomes WZ when the user confirms.
bool salesKindConfirmed() {
  const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
  // F_RODZD holds the session's symbol for a kind, so it is turned back into a code before the
  // comparison. When the kind is already WZ no question is asked.
  if (symbols.codeOf(sessionText("F_RODZD", "  ")) == "WZ") return true;
  if (catalogue::ask(pl("Zestawienie tylko dla dokumentów WZ"), {"OK"}) != 1) return false;
  assignPublic("F_RODZD", Value(symbols.symbolOf("WZ")));
  // The sign is set together with the kind, as declareDefaults does, so that the two keep
  // agreeing.
  assignPublic("F_PRZ", Value("-"));
  return true;
}

// Declared ahead because startReport ends a cancelled selection with it.
void endReport();

// Report 41 on the screen: the totals in a message, then the end.
void showTotalsOnly() {
  // The totals were published by the runReport call just before.
  const ReportTotals totals = publishedTotals();
  if (cards::pricesHidden()) {
    catalogue::ask(pl("Zestawienie wartościowe!"), {});
  } else {
    const ReportPictures p = ReportPictures::forOutput(true);
    catalogue::ask(pl("-*-  Ogółem obroty Magazynowe  -*-;; Przychód: ") +
                       pictured(totals.amounts.receiptValue, p.value, p.valueWidth) + pl("; Rozchód:  ") +
                       pictured(totals.amounts.issueValue, p.value, p.valueWidth),
                   {});
  }
}

// The report menu loop of one unit kind: true when a report is ready.
enum class Selection { Ready, Back, Cancelled };

// Repeats the menu until a report has run or the user leaves. Ready means the driver can go on,
// Back asks startReport for the unit kind again, and Cancelled ends the selection.
Selection selectReport(console::Console& console, const MenuSetting& setting, bool backToUnits) {
  for (;;) {
    const ReportChoice choice = chooseReport(console, setting, salesKindConfirmed);
    if (choice.step != MenuStep::Chosen) return backToUnits ? Selection::Back : Selection::Cancelled;
    const std::string& report = choice.report.number;
    if (report == "80") ReportChoices::current().deliveryKind = choice.report.deliveryKind;
    // Set before runReport, which reads LEN_GR.
    if (report == "31") assignPublic("LEN_GR", Value(choice.groupLength));
    // Leaving the filter form returns to the menu; the currency has not been switched yet, so
    // there is nothing to undo.
    if (!readFilterForm(console, report, setting.approvedSet)) continue;
    // Undone by endReport, which also runs after a cancelled report.
    switchToReportCurrency();
    if (!runReport(report)) return Selection::Cancelled;
    // Report 41 has no work table for the driver to show, so on the screen it ends as Cancelled
    // although the run succeeded. When printed it goes on as Ready.
    if (report == "41" && setting.screen) {
      showTotalsOnly();
      return Selection::Cancelled;
    }
    return Selection::Ready;
  }
}

void startReport() {
  if (sessionText("A_ZB") == "DZ") return;
  console::Console* console = console::currentConsole();
  // Nothing has been declared at this point, so setting TWYB is enough and endReport is not
  // needed.
  if (console == nullptr) return cancel();
  // Comes before the menus because the menu and its WZ check work on F_RODZD and the other
  // defaults.
  declareDefaults();
  MenuSetting setting;
  setting.screen = sessionText("T") == "E";
  setting.approvedSet = sessionText("RODZ_DOK") == "O";
  setting.groupLengths = sessionText("MEMGRUPY");
  screen::drawFrame(*console, setting.approvedSet ? "Dokumenty zatwierdzone - WYDRUK" : "Dokumenty robocze - WYDRUK",
                    "");
  const bool kept = sessionFlag("MEMKM");
  const bool shops = sessionFlag("MEMKS");
  for (;;) {
    const std::optional<std::string> unit = chooseUnit(*console, kept, shops);
    if (!unit) break;
    assignPublic("F_WYR", Value(*unit));
    // Back is possible only when both MEMKM and MEMKS are on; otherwise leaving the report menu
    // cancels.
    const Selection selection = selectReport(*console, setting, kept && shops);
    // Returns without endReport, because the printing still needs the values and the work table.
    if (selection == Selection::Ready) return;
    if (selection == Selection::Cancelled) break;
  }
  cancel();
  endReport();
}

// Prints the closing totals that belong to report NZ. The tabular check stands apart from the
// number tests and relies on printedByTable alone.
void closeReport() {
  if (sessionText("NT").empty()) return;
  const std::string report = sessionText("NZ");
  if (report == "11" || report == "21") closeWarehouseSums();
  if (report == "22" || report == "23") closeIndexSums();
  if (report == "31" || report == "32") closeIndexGroups();
  if (report == "71" || report == "73" || report == "75") closeSales();
  if (printedByTable(report)) closeTabularReport();
}

void endReport() {
  const std::string nt = sessionText("NT");
  // With these values of NT nothing is closed or released.
  if (nt.empty() || nt == "RAPini" || nt.starts_with("RZC")) return;
  const std::string report = sessionText("NZ");
  // An empty NZ means there is no report whose work table could be closed. A missing MEMWYDR
  // counts as "T", so the table is then erased.
  if (!report.empty()) closeWorkTable(workTableCode(report), sessionText("MEMWYDR", "T") == "T");
  switchBackFromReportCurrency();
  releaseValues();
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // DO is selected only if it is open.
  if (areas.areaOf("DO") > 0) areas.select(areas.areaOf("DO"));
}

// Document reports on the approved documents of the report-only menu.
void approvedDocumentReports() {
  // The private variables below belong to this routine, so the caller's own values of the same
  // names show again after it returns.
  xbase::Routine routine("WYDOBR");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePrivate("NT", Value("DN"));
  memvars.declarePrivate("T_MAGAZYN", Value("   "));
  memvars.declarePrivate("WYB_DOK", Value("**"));
  memvars.declarePrivate("T_WYR", Value("M"));
  // "O" makes startReport choose the approved set and its frame title.
  memvars.declarePrivate("RODZ_DOK", Value("O"));
  memvars.declarePrivate("ARCH", Value(false));
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Taken before the tables are opened, so the caller's work area is restored on the early return
  // as well.
  const table::SavedAreaState keep(areas);
  // Amounts in the pictures of the base currency, as the cards show them.
  const cards::PricePicturesKept pictures;
  if (!documents::openDocumentTables("**", true)) return;
  areas.select(areas.areaOf("DO"));
  output::ChooserRequest request = output::ChooserRequest::fromPrivates();
  request.report.name = pl("Wydruki z obrotów");
  output::chooseOutput(request);
}

}  // namespace

void registerReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTWYDR_O", layoutHook<startReport>, Reach::Program);
  table.add("KONWYDR_O", layoutHook<closeReport>, Reach::Program);
  table.add("ENDWYDR_O", layoutHook<endReport>, Reach::Program);
  table.add("WYDOBR", layoutHook<approvedDocumentReports>, Reach::Program);
  registerWarehouseSumsLayouts(table);
  registerIndexSumsLayouts(table);
  registerSalesLayouts(table);
  registerTabularLayouts(table);
  registerReportSearch(table);
  registerLocationList(table);
}

}  // namespace gm::reports
