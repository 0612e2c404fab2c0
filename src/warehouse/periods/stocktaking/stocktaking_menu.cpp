#include "warehouse/periods/stocktaking/stocktaking_menu.h"

#include <cstdio>

#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/function_frame.h"
#include "library/session/data_set.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/native/directories.h"
#include "platform/native/file_copy.h"
#include "platform/native/file_names.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/module/menu_skeleton.h"
#include "warehouse/periods/stocktaking/count_register.h"
#include "warehouse/periods/stocktaking/last_turnover.h"
#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/chosen_cards_list.h"
#include "warehouse/periods/stocktaking/collector_counts.h"
#include "warehouse/periods/stocktaking/report_end.h"
#include "warehouse/periods/stocktaking/report_start.h"
#include "warehouse/periods/stocktaking/stocktaking_close.h"
#include "warehouse/periods/stocktaking/stocktaking_selection.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;

// A stocktaking number typed by the user; none on Esc.
std::optional<std::string> typedNumber(Value& description, Value& perLot, Value& byBarcode) {
  Value number(0.0);
  if (!readPromptedFields({{4, 5, polish("Podaj nr remanentu:"), &number, "99999", numberCheck}})) return std::nullopt;
  const std::string padded = stocktakingNumber(static_cast<int>(number.numOr(0)));
  StocktakingTables tables(false);
  if (const auto entry = tables.valid() ? tables.entry(padded) : std::nullopt) {
    description = Value(entry->record.description);
    perLot = Value(entry->record.perDelivery ? "T" : "N");
    byBarcode = Value(entry->record.byBarcode ? "T" : "N");
    return padded;
  }
  std::vector<PromptedField> fields{{5, 5, polish("Opis:"), &description, std::string(25, 'X'), nullptr}};
  if (documents::valuationMethod() == 'R')
    fields.push_back({6, 5, polish(" wg dostaw (T/N):"), &perLot, "!", nullptr});
  fields.push_back({7, 5, polish(" wg Kodu paskowego (T/N):"), &byBarcode, "!", nullptr});
  if (!readPromptedFields(fields)) return std::nullopt;
  return padded;
}

// The stocktaking picked from LISTIW ("WYBIERZ REMANENT"); none on Esc or
// when there is none.
std::optional<std::string> pickedNumber() {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  StocktakingTables tables(false);
  if (!tables.valid()) return std::nullopt;
  const std::optional<NumberEntry> chosen = chosenNumber(*console, tables.list(), "WYBIERZ REMANENT");
  return chosen ? std::optional(chosen->number) : std::nullopt;
}

void selection() {
  const screen::FunctionFrame frame(polish("INWENTARYZACJA-WYBÓR KARTOTEK"));
  const cards::PricePicturesKept pictures;
  Value description(std::string(25, ' ')), perLot(std::string("N")), byBarcode(std::string("N"));
  const std::optional<std::string> number = typedNumber(description, perLot, byBarcode);
  if (!number) return;
  const bool lots = yes(perLot) && documents::valuationMethod() == 'R';
  {
    StocktakingTables tables(true);
    if (!tables.valid()) {
      askUser(polish("Nie otwarto zbiorów inwentaryzacji;Założenie inwentaryzacji wymaga dostępu do zbiorów "
                     "inwentaryzacji; na wyłączność"));
      return;
    }
    addNumberEntry(tables.list(), {*number, std::string(description.strOr("")), lots, yes(byBarcode)});
  }
  SelectionResult total;
  for (;;) {
    const std::optional<CardRange> range = typedRange(8, true);
    if (!range) break;
    Value kind(std::string(10, ' ')), remarks(std::string(30, ' ')), nonZero(std::string("N")), zero(std::string("N"));
    if (!readPromptedFields({{11, 5, polish("Rodzaj towaru zawiera:"), &kind, "@!", nullptr},
                             {12, 5, polish("Pole uwagi zawiera:   "), &remarks, "", nullptr},
                             {13, 5, polish(" Tylko Kartoteki ze stanem niezerowym (T/N):"), &nonZero, "!", nullptr},
                             {14, 5, polish(" Zerowanie stanu inwentaryzacji (T/N):"), &zero, "!", nullptr}}) ||
        !confirmedChoice())
      break;
    const SelectionResult round = selectCards({*number, *range, catalogue::trimmed(kind.strOr("")),
                                               catalogue::trimmed(remarks.strOr("")), yes(nonZero), yes(zero), lots});
    total.selected += round.selected;
    total.alreadySelected += round.alreadySelected;
    if (round.interrupted) {
      askUser(polish("PRZERWANIE - błąd dostępu "));
      break;
    }
  }
  askUser(selectionSummary(total));
}

void globalCancel() {
  if (!userRights(2)) {
    askUser(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
    return;
  }
  if (askUser(polish("UWAGA! Funkcja ta odblokuje wszystkie kartoteki; zaznaczone do inwentaryzacji,; również "
                     "zaznaczone przez innych użytkowników;Czy wykonać ?"),
              {"TAK", "NIE"}) != 1)
    return;
  if (cancelAllStocktakings()) askUser(polish("Wszystkie kartoteki odblokowane z inwentaryzacji"));
  else askUser(polish("Nie otwarto zbiorów inwentaryzacji"));
}

void cancellation() {
  const screen::FunctionFrame frame(polish("REZYGNACJA Z INWENTARYZACJI"));
  const int choice = askUser(polish("REZYGNACJA Z INWENTARYZACJI"), {"Rezygnacja globalna", polish("Wybór remanentu")});
  if (choice == 1) return globalCancel();
  if (choice != 2) return;
  const std::optional<std::string> number = pickedNumber();
  if (!number) return;
  int done = 0;
  while (const std::optional<CardRange> range = typedRange(8, !userRights(2))) {
    if (!confirmedChoice()) break;
    done += cancelCards(*number, *range);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%6d", done);
  askUser(polish("Ilość odblokowanych kartotek:") + text);
}

xbase::Date dateOf(const Value& v) { return v.isDate() ? v.date() : xbase::Date(); }

// "Zachować zbiory inwentaryzacji?": copies of the stocktaking tables into
// the directory of class "09_MAG", each whole or not at all.
void keepStocktakingCopies() {
  const session::DataSetRecord& dataSet = session::DataSetState::current().record();
  const std::string target = dataSet.directoryOf("09_MAG");
  if (askUser(polish("Zachować zbiory inwentaryzacji?; Zostanie wykonana kopia zbiorów z inwentaryzacji do katalogu ") +
                  target,
              {"Tak", "Nie"}) != 1)
    return;
  const std::string source = dataSet.directoryOf("05_BA2");
  // Tables copied onto themselves would be replaced under the users who have them open.
  if (native::sameEntry(catalogue::hostPath(source), catalogue::hostPath(target))) return;
  native::removeAbandonedCopies(catalogue::hostPath(target));
  bool copied = true;
  for (const char* name : {"listiw.dbf", "inwent.dbf", "iwkmp.dbf"}) {
    const std::string from = native::resolveCaseInsensitive(catalogue::hostFile(source, name));
    if (std::string_view(name) == "iwkmp.dbf" && !native::fileExists(from)) continue;
    copied = native::copyFileDurably(from, catalogue::hostFile(target, name)).ok() && copied;
  }
  if (!copied) askUser(polish("Nie wykonano kopii zbiorów inwentaryzacji"));
}

std::string protocolPath() {
  return catalogue::hostFile(session::DataSetState::current().record().directoryOf("05_BA2"), "inwrap.prn");
}

void closing() {
  if (askUser(polish("Sprawdź, czy zostały wykonane wydruki z inwentaryzacji; W celu zachowania tych wydruków w "
                     "postaci elektronicznej należy wykonać wydruk do zbioru"),
              {"OK"}) != 1)
    return;
  std::optional<LastTurnover> last;
  if (askUser(polish("Czy kontrolować datę inwentaryzacji z datą ostatniego obrotu?"), {"Tak", "Nie"}) == 1)
    last = lastTurnover();
  const auto month = cards::readWarehouseMonth(documents::textValue("MKCMC"));
  if (!month || refusedEntry(2)) return;
  const xbase::Date today = xbase::today();
  Value date(proposedCloseDate(today, *month, last));
  if (!readPromptedDialog(polish("Podaj datę dla dokumentu inwentaryzacji;Jeśli data będzie z późniejszego miesiąca "
                                 "niż magazynowy;to dokument zaktualizuje stany na kartotekach;ale naliczy się do "
                                 "obrotów podanego m-ca"),
                          {{0, 0, polish("Data inwentaryzacji:"), &date, "",
                            [&](const Value& v) { return closeDateProblem(dateOf(v), *month, last); }}}))
    return;
  const screen::FunctionFrame frame(polish("ZAKOŃCZENIE INWENTARYZACJI"));
  keepStocktakingCopies();
  const std::optional<std::string> number = pickedNumber();
  if (!number) return;
  Value warehouse(std::string(3, ' '));
  if (!readPromptedFields({{13, 5, polish("Nr magazynu:"), &warehouse, "@!", nullptr}})) return;
  const CloseRequest request{*number, cards::warehouseLimit(warehouse.strOr("")), dateOf(date)};
  if (request.warehouse.empty() &&
      askUser(polish("Inwentaryzacja zostanie zakończona na wszystkich kartotekach;i magazynach zaznaczonych dla "
                     "tego remanentu;"),
              {"Rezygnacja", "Potwierdzenie"}) != 2)
    return;
  if (askUser(polish("Po wykonaniu tej funkcji nie będzie można; uzyskać zestawień z inwentaryzacji.;Stan "
                     "kartotekowy zostanie zastąpiony stanem z inwentaryzacji "),
              {"Rezygnacja", "Potwierdzenie"}) != 2)
    return;
  const CloseResult result = closeStocktaking(request);
  if (!result.started) {
    askUser(polish("Nie wybrane kartoteki do inwentaryzacji"));
    return;
  }
  if (result.noRows) {
    askUser(polish("Brak kartotek zaznaczonych do tego remanentu") +
            (request.warehouse.empty() ? std::string() : polish(" w magazynie ") + request.warehouse));
    return;
  }
  if (!result.zeroPriced.empty()) {
    std::string list = polish("Nadwyżki są wprowadzone z ceną równą zero");
    for (const std::string& card : result.zeroPriced) list += ";" + card;
    askUser(list);
    return;
  }
  std::vector<std::string> lines = protocolHeading(request, today);
  lines.insert(lines.end(), result.protocol.begin(), result.protocol.end());
  for (std::size_t i = result.protocol.size() >= 2 ? result.protocol.size() - 2 : 0; i < result.protocol.size(); ++i)
    askUser(result.protocol[i]);
  if (!appendProtocol(protocolPath(), lines)) askUser(polish("Nie można utworzyć zbioru ") + "inwrap.prn");
}

void countEntry() {
  if (console::Console* console = console::currentConsole(); console && !refusedEntry(4))
    cards::runCardRegister(*console, "IW", "KM", "KM");
}

}  // namespace

void stocktakingMenu() {
  console::Console* console = console::currentConsole();
  if (!console || refusedEntry(4)) return;
  cards::finishStoppedUnits();
  documents::setValue("NRREM", Value(0.0));
  documents::setValue("A_DO", Value(std::string()));
  documents::setValue("A_ZB", Value(std::string("IW")));
  const warehouse::MenuDefinition menu{polish("INWENTARYZACJA"), [&] {
    return std::vector<warehouse::MenuItem>{
        warehouse::backItem(), periodItem("1 Wybór kartotek do inwentaryzacji", "I_WYB", selection, 3),
        periodItem("2 Wprowadzanie stanów faktycznych, zestawienia", "I_WPROW", countEntry, 5),
        periodItem("3 Rezygnacja z inwentaryzacji", "I_REZ", cancellation, 3),
        periodItem("4 Zakończenie inwentaryzacji", "I_KON", closing, 3)};
  }};
  warehouse::runMenu(*console, menu, {false, 0, 3, 2});
}

void registerStocktakingFunctions(xbase::FunctionTable& table) {
  table.add("IWMENI", [](xbase::Args&) { stocktakingMenu(); return Value(); }, xbase::Reach::Program);
  table.add("IWKON", [](xbase::Args&) { closing(); return Value(); }, xbase::Reach::Program);
  table.add("REZIW", [](xbase::Args&) { globalCancel(); return Value(); }, xbase::Reach::Program);
  registerCountEntryFunctions(table);
  registerStocktakingReportFunctions(table);
  registerReportEndHooks(table);
  registerChosenCardsList(table);
  registerCollectorCounts(table);
}

}  // namespace gm::stocktaking
