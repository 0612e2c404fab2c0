/*
 * Runs the stocktaking's menu and the questions before each of its steps, leaving the posting and
 * the card changes to other modules. Selection and cancellation follow one pattern: a stocktaking
 * number is fixed first, then rounds of card ranges are asked and carried out until the user
 * leaves, with the counts summed for a closing message. The close instead gathers its answers into
 * one CloseRequest, runs it once and appends the outcome to a protocol file. Most screens give up
 * as soon as a question is escaped, so the order of questions decides what has already been done
 * by then.
 */
#include "warehouse/periods/stocktaking/stocktaking_menu.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "library/catalogue/host_path.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/buttons.h"
#include "library/screen/form_reader.h"
#include "library/screen/function_frame.h"
#include "library/screen/progress.h"
#include "library/session/data_set.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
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
#include "warehouse/cards/warehouse_code_check.h"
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
#include "warehouse/periods/stocktaking/selection_screen.h"
#include "warehouse/periods/stocktaking/stocktaking_close.h"
#include "warehouse/periods/stocktaking/stocktaking_selection.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;

constexpr const char* kSelectionTitle = "INWENTARYZACJA-WYBÓR KARTOTEK";
constexpr const char* kCancellationTitle = "REZYGNACJA Z INWENTARYZACJI";
constexpr const char* kCloseTitle = "ZAKOŃCZENIE INWENTARYZACJI";
constexpr const char* kKeys = "ESC-zakończenie F10-wykaz kartotek inwentaryzowanych";

// F10 of the choice and the cancellation: the cards of the stocktaking,
// once it is known.
std::function<void()> chosenCardsOf(const std::optional<std::string>& number) {
  // The optional is captured by reference because the screen is built before the number is known;
  // until then F10 does nothing. The caller must therefore declare the optional before the
  // SelectionScreen, so that it outlives the screen holding this callback.
  return [&number] {
    if (number) showChosenCardsOf(kCountRowsTable, false, *number);
  };
}

// The stocktaking typed by the user with its description and boxes; none
// on Esc. A known number shows what it holds and asks nothing more.
struct TypedStocktaking {
  std::string number;
  NumberEntry entry;
  // Set when the number is already in the list, so that selection() does not add a second entry
  // for it.
  bool known = false;
};
// Works in two forms: first the number alone, then the description and boxes, which depend on
// whether that number exists. The stored entry is read in between. Nothing is written here;
// selection() adds a new entry itself.
std::optional<TypedStocktaking> typedNumber() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  Value number(0.0);
  if (!readPromptedFields({{4, 5, polish("Podaj nr remanentu:"), &number, "99999", numberCheck}})) return std::nullopt;
  // The number becomes the key text at once, 42 giving three blanks and "42", because the lookup
  // below and the count rows use that padded form. The five-digit picture keeps it within the five
  // places.
  TypedStocktaking typed{stocktakingNumber(static_cast<int>(number.numOr(0))), {}, false};
  Value description(std::string(25, ' ')), perLot(false), byBarcode(false);
  {
    // The inner block closes the tables before the form waits for the user. If they cannot be
    // opened, the number is treated as new here, and selection() stops later when its own opening
    // fails.
    StocktakingTables tables(false);
    if (const auto entry = tables.valid() ? tables.entry(typed.number) : std::nullopt) {
      typed.entry = entry->record;
      typed.known = true;
      description = Value(typed.entry.description);
      perLot = Value(typed.entry.perDelivery);
      byBarcode = Value(typed.entry.byBarcode);
    }
  }
  // The per-delivery box is offered only under valuation method 'R'. Under another method the flag
  // is also forced to false in the returned entry, even if the stored one has it set.
  const bool lots = documents::valuationMethod() == 'R';
  std::vector<std::unique_ptr<screen::FormField>> fields;
  fields.push_back(std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(5, 5, console::bindTo(description), "", std::string(25, 'X'))));
  fields.back()->prompt = polish("Opis:");
  for (const auto& [box, row, label] : {std::tuple{&perLot, 6, " wg dostaw"}, {&byBarcode, 7, " wg Kodu paskowego"}}) {
    if (box == &perLot && !lots) continue;
    fields.push_back(screen::makeCheckBox(console::bindTo(*box), row, 5));
    fields.back()->description = polish(label);
  }
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) {
    // For a known stocktaking the fields still show their values, but this condition lets none of
    // them be entered, so its description and flags cannot be changed from here.
    if (typed.known) f->when = [](screen::FormField&) { return false; };
    pointers.push_back(f.get());
  }
  if (screen::readForm(*console, pointers).escaped) return std::nullopt;
  // The entry is rebuilt from the bound values for new and known numbers alike; for a known one
  // they are the values loaded above.
  typed.entry = {typed.number, std::string(description.strOr("")), lots && perLot.logicalOr(false),
                 byBarcode.logicalOr(false)};
  return typed;
}

// The stocktaking picked from LISTIW ("WYBIERZ REMANENT"); none on Esc or
// when there is none.
std::optional<NumberEntry> pickedNumber() {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  // The tables stay open, without the exclusive use selection() asks for, until the choice is
  // made, because the list offered is read from them.
  StocktakingTables tables(false);
  if (!tables.valid()) return std::nullopt;
  return chosenNumber(*console, tables.list(), "WYBIERZ REMANENT");
}

std::string operationLine(const NumberEntry& entry) {
  return polish("Nr remanentu: ") + entry.number + " " + entry.description;
}

void selection() {
  const cards::PricePicturesKept pictures;
  std::optional<std::string> number;
  SelectionScreen screen(kSelectionTitle, {kKeys, chosenCardsOf(number)});
  const std::optional<TypedStocktaking> typed = typedNumber();
  if (!typed) return;
  number = typed->number;
  {
    // This block opens the tables for exclusive use, adds the new entry and closes them again
    // before the first round, as selectCards() opens them exclusively for itself each time.
    StocktakingTables tables(true);
    if (!tables.valid()) {
      askUser(polish("Nie otwarto zbiorów inwentaryzacji;Założenie inwentaryzacji wymaga dostępu do zbiorów "
                     "inwentaryzacji; na wyłączność"));
      return;
    }
    if (!typed->known) addNumberEntry(tables.list(), typed->entry);
  }
  const bool lots = typed->entry.perDelivery && documents::valuationMethod() == 'R';
  SelectionResult total;
  // Each pass is one range of cards with its own filters, under the same number. Leaving the form
  // or declining the choice ends the loop, and so does an interrupted selection; cards selected up
  // to then stay selected.
  for (;;) {
    screen.startRound(polish("KARTOTEKI MAGAZYNOWE DO INWENTARYZACJI"), operationLine(typed->entry));
    const std::optional<StocktakingRound> round = typedStocktakingRound(true);
    if (!round || !confirmedChoice()) break;
    const SelectionResult done = selectCards({*number, round->cards, round->kindContains, round->remarksContains,
                                              round->nonZeroOnly, round->zeroCounts, lots});
    // Totals run over all rounds: 12 selected and then 5 selected with 3 met again give 17 and 3.
    // A card taken in an earlier round counts as already selected when a later range covers it.
    total.selected += done.selected;
    total.alreadySelected += done.alreadySelected;
    if (done.interrupted) {
      askUser(polish("PRZERWANIE - błąd dostępu "));
      break;
    }
  }
  askUser(selectionSummary(total));
}

// Checks the right itself because it is reached in three ways: from the first choice of
// cancellation(), from F2 there, and directly as REZIW. Any answer other than "TAK" changes
// nothing.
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

// The global way is taken either from the opening choice or by F2 during a round; otherwise cards
// are released range by range from one picked stocktaking.
void cancellation() {
  const bool globalOffered = userRights(2);
  std::optional<std::string> number;
  SelectionScreen screen(kCancellationTitle, {std::string(kKeys) + (globalOffered ? " F2-rezygnacja globalna" : ""),
                                              chosenCardsOf(number), globalOffered});
  const int choice = chooseOne(polish(kCancellationTitle), {"Rezygnacja globalna", polish("Wybór remanentu")}, 2);
  if (choice == 1) return globalCancel();
  if (choice != 2) return;
  const std::optional<NumberEntry> picked = pickedNumber();
  if (!picked) return;
  number = picked->number;
  int done = 0;
  for (;;) {
    screen.startRound(polish("KARTOTEKI MAGAZYNOWE DO ODBLOKOWANIA"), operationLine(*picked));
    const std::optional<StocktakingRound> round = typedStocktakingRound(false);
    // Tested before the round's own result, so a request for the global cancel wins whether or not
    // the form was completed. Cards released in earlier rounds stay released, and their count is
    // then not shown.
    if (screen.globalCancelAsked()) return globalCancel();
    if (!round || !confirmedChoice()) break;
    done += cancelCards(*number, round->cards);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%6d", done);
  askUser(polish("Ilość odblokowanych kartotek:") + text);
}

// A value that is not a date becomes a default Date, so the date check can be called with whatever
// the field holds.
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
    // The per-delivery table may be absent, which is no failure. The other two get no such check,
    // and their copy is always attempted.
    if (std::string_view(name) == "iwkmp.dbf" && !native::fileExists(from)) continue;
    // The copy stands to the left of &&, so one failed file does not keep the next from being
    // copied, while the failure is still remembered for the message.
    copied = native::copyFileDurably(from, catalogue::hostFile(target, name)).ok() && copied;
  }
  if (!copied) askUser(polish("Nie wykonano kopii zbiorów inwentaryzacji"));
}

// The protocol of the closes, in the installation directory.
std::string protocolPath() { return catalogue::hostFile(catalogue::installDirectory(), "inwrap.prn"); }

// "PROSZĘ CZEKAĆ" in a box while the close runs; the screen under it given back.
class CloseNotice {
 public:
  // The region is saved before the window is drawn over it, and destroying the notice gives it
  // back. Without a console nothing is saved or drawn.
  explicit CloseNotice(console::Console* console) {
    if (console == nullptr) return;
    guard_.emplace(console->screen(), console::Rect{8, 0, 16, console::Screen::kCols - 1});
    screen::drawProgressWindow(*console, polish("PROSZĘ CZEKAĆ"), {}, false);
  }

 private:
  std::optional<console::ScreenRegionGuard> guard_;
};

// Asks everything first and changes cards only in closeStocktaking(). The copies are the
// exception: they are made once the date is accepted, so they remain even if the user gives up at
// a later question.
void closing() {
  const screen::FunctionFrame frame(polish(kCloseTitle));
  console::Console* console = console::currentConsole();
  if (askUser(polish("Sprawdź, czy zostały wykonane wydruki z inwentaryzacji; W celu zachowania tych wydruków w "
                     "postaci elektronicznej należy wykonać wydruk do zbioru"),
              {"OK"}) != 1)
    return;
  // Stays empty when the user declines the comparison; the proposed date and the date check then
  // both work without a last turnover.
  std::optional<LastTurnover> last;
  if (askUser(polish("Czy kontrolować datę inwentaryzacji z datą ostatniego obrotu?"), {"Tak", "Nie"}) == 1)
    last = lastTurnover();
  const auto month = cards::readWarehouseMonth(documents::textValue("MKCMC"));
  if (!month || refusedEntry(2)) return;
  // Taken once, so the proposed date and the protocol heading agree even if midnight passes during
  // the questions.
  const xbase::Date today = xbase::today();
  Value date(proposedCloseDate(today, *month, last));
  if (!readPromptedDialog(polish("Podaj datę dla dokumentu inwentaryzacji;Jeśli data będzie z późniejszego miesiąca "
                                 "niż magazynowy;to dokument zaktualizuje stany na kartotekach;ale naliczy się do "
                                 "obrotów podanego m-ca"),
                          {{0, 0, polish("Data inwentaryzacji:"), &date, "",
                            [&](const Value& v) { return closeDateProblem(dateOf(v), *month, last); }}}))
    return;
  keepStocktakingCopies();
  const std::optional<NumberEntry> picked = pickedNumber();
  if (!picked) return;
  Value warehouse(std::string(cards::kWarehouseCodeWidth, ' '));
  if (!readPromptedFields({warehouseField(13, 5, polish("Nr magazynu:"), &warehouse)})) return;
  // An empty warehouse in the request means every warehouse of the stocktaking, which is why that
  // case gets a confirmation of its own below.
  const CloseRequest request{picked->number, cards::warehouseLimit(warehouse.strOr("")), dateOf(date)};
  if (request.warehouse.empty() &&
      askUser(polish("Inwentaryzacja zostanie zakończona na wszystkich kartotekach;i magazynach zaznaczonych dla "
                     "tego remanentu;"),
              {"Rezygnacja", "Potwierdzenie"}) != 2)
    return;
  // Here the refusal is the first button, so going on needs answer 2; leaving the dialog or
  // choosing "Rezygnacja" stops before anything is posted.
  if (askUser(polish("Po wykonaniu tej funkcji nie będzie można; uzyskać zestawień z inwentaryzacji.;Stan "
                     "kartotekowy zostanie zastąpiony stanem z inwentaryzacji "),
              {"Rezygnacja", "Potwierdzenie"}) != 2)
    return;
  std::optional<CloseNotice> notice(std::in_place, console);
  const CloseResult result = closeStocktaking(request);
  // The notice is removed before any result is shown, so the messages appear on the restored
  // screen.
  notice.reset();
  if (!result.started) {
    askUser(polish("Nie wybrane kartoteki do inwentaryzacji"));
    return;
  }
  if (result.noRows) {
    askUser(polish("Brak kartotek zaznaczonych do tego remanentu") +
            (request.warehouse.empty() ? std::string() : polish(" w magazynie ") + request.warehouse));
    return;
  }
  // Refused surpluses are listed one card to a line, ";" being the line break of the dialog texts.
  // Like the two cases above, this returns before the protocol file is touched.
  if (!result.zeroPriced.empty()) {
    std::string list = polish("Nadwyżki są wprowadzone z ceną równą zero");
    for (const std::string& card : result.zeroPriced) list += ";" + card;
    askUser(list);
    return;
  }
  std::vector<std::string> lines = protocolHeading(request, today);
  lines.insert(lines.end(), result.protocol.begin(), result.protocol.end());
  // Shows the last two protocol lines, each in its own dialog: of 7 lines those at 5 and 6, of one
  // line just that one, of none nothing. The size test keeps the unsigned subtraction from
  // wrapping round.
  for (std::size_t i = result.protocol.size() >= 2 ? result.protocol.size() - 2 : 0; i < result.protocol.size(); ++i)
    askUser(result.protocol[i]);
  // The close has already been carried out by now, so a protocol that cannot be written is only
  // reported.
  if (!appendProtocol(protocolPath(), lines)) askUser(polish("Nie można utworzyć zbioru ") + "inwrap.prn");
}

// Counts are entered in the card register itself, run with "IW", rather than on a screen of this
// module.
void countEntry() {
  if (console::Console* console = console::currentConsole(); console && !refusedEntry(4))
    cards::runCardRegister(*console, "IW", "KM", "KM");
}

}  // namespace

void stocktakingMenu() {
  console::Console* console = console::currentConsole();
  if (!console || refusedEntry(4)) return;
  // Done before any menu item can run, so that units of work left by a stopped process are
  // completed before cards are selected, counted or closed.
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
  warehouse::runMenu(*console, menu, warehouse::submenuCall());
}

// IWKON and REZIW can be called by programs without passing through stocktakingMenu(), so
// closing() and globalCancel() make their own entry checks. All three return an empty value.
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
