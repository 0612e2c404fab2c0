#include "warehouse/periods/stocktaking/report_start.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/index_state.h"
#include "library/output/report_state.h"
#include "library/screen/light_bar_menu.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/warehouse_code.h"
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

bool typedRange() {
  Value& from = *memvars().find("A_MAG1");
  Value& to = *memvars().find("A_MAG2");
  if (!readPromptedFields({{7, 4, "Magazyn od: ", &from, "@K", [&to](const Value& v) -> std::optional<std::string> {
                              if (catalogue::trimmed(to.strOr("")).empty()) to = v;
                              return std::nullopt;
                            }},
                           {8, 4, "        do: ", &to, "@K", nullptr}}))
    return false;
  from = Value(cards::warehouseLimit(from.strOr("")));
  to = Value(cards::warehouseLimit(to.strOr("")));
  return true;
}

// The price kinds of the count sheet: the card's own, the levels shown, none.
struct PriceKind {
  int kind;
  std::string caption;
};
std::vector<PriceKind> priceKinds() {
  std::vector<PriceKind> kinds{{0, polish("Kartotekowa")}};
  const char* shown[] = {"MEMCENAZ", "MEMCENAB", "MEMCENAH", "MEMCENAD"};
  for (int level = 1; level <= 4; ++level)
    if (documents::textValue(shown[level - 1]) == "T")
      kinds.push_back({level, documents::textValue("MKCCENA" + std::to_string(level))});
  kinds.push_back({-1, "Bez ceny"});
  return kinds;
}

// The count sheet's boxes (T/N answers) and extra lines; false on Esc.
bool typedSheetOptions(StocktakingReportState& s) {
  CountSheetOptions& kept = countSheetOptions();
  const auto answer = [](bool on) { return Value(std::string(on ? "T" : "N")); };
  Value withBook(answer(false)), extra(answer(kept.extraLines));
  std::array<Value, 5> lines;
  std::vector<PromptedField> fields{{0, 0, polish(" z ilością kartotekową (T/N):"), &withBook, "!", nullptr},
                                    {0, 0, polish(" linie dodatkowe (T/N):"), &extra, "!", nullptr}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = Value(catalogue::padded(kept.lines[i], 50));
    fields.push_back({0, 0, "", &lines[i], std::string(50, 'X'), nullptr, [&extra] { return yes(extra); }});
  }
  if (!readPromptedDialog(polish("Arkusz spisu z natury"), fields)) return false;
  s.withBook = yes(withBook);
  kept.extraLines = yes(extra);
  for (std::size_t i = 0; i < lines.size(); ++i) kept.lines[i] = catalogue::rightTrimmed(std::string(lines[i].strOr("")));
  const std::vector<PriceKind> kinds = priceKinds();
  std::vector<std::string> captions;
  for (const PriceKind& k : kinds) captions.push_back(k.caption);
  const int price = menuChoice(9, 30, captions);
  if (price <= 0) return false;
  s.priceKind = kinds[static_cast<std::size_t>(price - 1)].kind;
  s.priceCaption = s.priceKind < 0 ? "" : catalogue::trimmed(kinds[static_cast<std::size_t>(price - 1)].caption);
  const int order = menuChoice(9, 30, {"Magazyn+Indeks", "Lokalizacja", "Nazwa", "Rodzaj towaru+Nazwa"});
  if (order <= 0) return false;
  s.order = order;
  if (order != 2 && order != 4) return true;
  bool& perPage = order == 4 ? kept.kindPerPage : kept.locationPerPage;
  Value page(answer(perPage));
  if (!readPromptedDialog(polish("Arkusz spisu z natury"),
                          {{0, 0, polish(order == 4 ? " każdy rodzaj towaru od nowej strony (T/N):"
                                                    : " każda lokalizacja towaru od nowej strony (T/N):"),
                            &page, "!", nullptr}}))
    return false;
  perPage = yes(page);
  return true;
}

// The order of the count sheet as a temporary index over the rows.
void buildSheetOrder(table::Table& rows, int order) {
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
  memvars().assign(output::report_variable::kCancel, Value("R"));
  return false;
}

}  // namespace

bool startStocktakingReport() {
  cards::finishStoppedUnits();
  StocktakingReportState& s = reportState();
  s.reset();
  s.perLot = documents::switchOn("PARFIFO");
  // The report's own range and choice, for the printout's life (the
  // driver's frame): never a value some other register left behind.
  for (const char* name : {"A_MAG1", "A_MAG2"}) memvars().declarePrivate(name, Value(std::string(3, ' ')));
  memvars().declarePrivate("ANRZ", Value(std::string()));
  table::Table* rows = catalogue::openedTable(s.perLot ? kLotCountRowsTable : kCountRowsTable);
  if (rows == nullptr || !typedRange()) return cancel();
  const bool printed = !output::ReportVariables::onScreen();
  std::vector<std::string> reports{polish("1.Różnice inwentaryzacyjne"), "2.Rozliczenie inwentaryzacji",
                                   polish("3.Zestawienie nadwyżek inwentaryzacyjnych"),
                                   polish("4.Zestawienie niedoborów inwentaryzacyjnych")};
  if (printed) reports.push_back("5.Arkusz spisu z natury");
  s.report = menuChoice(7, 30, reports);
  if (s.report <= 0) return cancel();
  memvars().assign("ANRZ", Value(std::to_string(s.report)));
  if (s.report == 5 && !typedSheetOptions(s)) return cancel();
  std::string filter;
  if (!catalogue::trimmed(memvars().find("A_MAG1")->strOr("")).empty()) filter += ".and.A_MAG1<=MAGAZYN";
  if (!catalogue::trimmed(memvars().find("A_MAG2")->strOr("")).empty()) filter += ".and.MAGAZYN<=A_MAG2";
  static const char* conditions[] = {"", ".and.STANFAKT#STANAKT", "", ".and.STANFAKT>STANAKT", ".and.STANFAKT<STANAKT", ""};
  filter += conditions[s.report];
  filter += ".and.NR_REMAN==NRREM";
  areas().select(rows->area());
  if (s.report == 5) buildSheetOrder(*rows, s.order);
  else rows->setOrder(1);
  rows->setFilter(filter.substr(5));
  rows->first();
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
  memvars().assign("ANRZ", Value(std::to_string(s.report) + std::to_string(form)));
  if (s.sums && !printed) {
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
