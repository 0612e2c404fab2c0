/*
 * Runs the repricing screens and registers the functions that open them. Each screen gathers the
 * user's answers through the shared helpers for number, register entry and price method, then
 * passes them to selectForRepricing, cancelRepricing or closeRepricing and shows the outcome in a
 * dialog. The choice and the cancellation work in rounds: one number is kept while ranges are
 * asked for again until the user leaves. Both first test that the tables can be had exclusively.
 */
#include "warehouse/periods/repricing/repricing_menu.h"

#include <cstdio>

#include "library/catalogue/text_utilities.h"
#include "library/screen/function_frame.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_register.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/module/menu_skeleton.h"
#include "warehouse/periods/repricing/price_entry_register.h"
#include "warehouse/periods/repricing/price_level_recalculation.h"
#include "warehouse/periods/repricing/repricing_close.h"
#include "warehouse/periods/repricing/repricing_reports.h"
#include "warehouse/periods/repricing/repricing_selection.h"
#include "warehouse/periods/repricing/repricing_tables.h"
#include "warehouse/periods/stocktaking/chosen_cards_list.h"
#include "warehouse/periods/stocktaking/number_register.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/selection_screen.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
using stocktaking::askUser;
using stocktaking::periodItem;
using stocktaking::readPromptedFields;
using stocktaking::userRights;
using xbase::Value;

// The entry of a repricing number in the register, if it is there.
std::optional<stocktaking::NumberEntry> knownNumber(const std::string& number) {
  // Opened shared, as this only reads. An empty result stands both for tables that could not be
  // opened and for a number that is not in the register.
  RepricingTables tables(false);
  if (!tables.valid()) return std::nullopt;
  const auto held = stocktaking::findNumberEntry(tables.list(), number);
  return held ? std::optional(held->record) : std::nullopt;
}

// The repricing number typed; with `description`, a known number shows its
// description and a new one asks for it.
std::optional<std::string> typedNumber(int row, Value* description) {
  Value number(0.0);
  if (!readPromptedFields({{row, 5, polish("Podaj nr przeceny: "), &number, "99999", stocktaking::numberCheck}}))
    return std::nullopt;
  const std::string typed = stocktaking::stocktakingNumber(static_cast<int>(number.numOr(0)));
  // Without `description` the number is returned without a look in the register; closing() makes
  // that check itself.
  if (!description) return typed;
  // A known number keeps its registered description, which is shown but cannot be edited here.
  if (const std::optional<stocktaking::NumberEntry> known = knownNumber(typed)) {
    *description = Value(known->description);
    if (console::Console* console = console::currentConsole())
      console->screen().write(row + 1, 5, polish("Opis:") + known->description, console->colors().standard);
    return typed;
  }
  if (!readPromptedFields({{row + 1, 5, polish("Opis:"), description, std::string(25, 'X'), nullptr}}))
    return std::nullopt;
  return typed;
}

// The repricing picked from the register ("WYBIERZ PRZECENĘ"); none on Esc.
std::optional<stocktaking::NumberEntry> pickedEntry() {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  RepricingTables tables(false);
  if (!tables.valid()) return std::nullopt;
  return stocktaking::chosenNumber(*console, tables.list(), polish("WYBIERZ PRZECENĘ"));
}

// The method and its figure; none on Esc.
std::optional<std::pair<PriceMethod, double>> typedMethod() {
  // Choices count from 1; any result other than 1, 2 or 3 falls through to the empty return at the
  // end. Leaving a figure prompt also gives up the whole method.
  const int method = stocktaking::menuChoice(12, 5, {"1 Wg ceny zakupu", polish("2 Mnożnik"), "3 Nowa cena"}, 2);
  // This method takes no figure from the user, so the 0.0 only fills the pair.
  if (method == 1) return std::pair{PriceMethod::PurchasePrice, 0.0};
  if (method == 2) {
    // Starts at 1, which leaves prices as multiplied by one. The check refuses only negative
    // figures: -0.5 is rejected, while 0 and 1.2 pass.
    Value factor(1.0);
    if (!readPromptedFields({{18, 5, polish("Mnożnik: "), &factor, "99999.999",
                              [](const Value& v) -> std::optional<std::string> {
                                if (v.numOr(0) < 0) return polish("Mnożnik nie może być ujemny");
                                return std::nullopt;
                              }}}))
      return std::nullopt;
    return std::pair{PriceMethod::Multiplier, factor.numOr(1)};
  }
  if (method == 3) {
    // The field starts at 0, which its own check refuses, so the user has to type a price above
    // zero.
    Value price(0.0);
    if (!readPromptedFields({{18, 5, polish("Nowa cena: "), &price, "",
                              [](const Value& v) -> std::optional<std::string> {
                                if (v.numOr(0) <= 0) return polish("Cena musi być różna od zera!");
                                return std::nullopt;
                              }}}))
      return std::nullopt;
    return std::pair{PriceMethod::GivenPrice, price.numOr(0)};
  }
  return std::nullopt;
}

// The choice and the cancellation of cards need the repricing tables
// exclusively: what the user is told when another user holds them.
void tablesNotHad() {
  askUser(polish("Nie otwarto zbiorów przeceny;Wybór kartotek wymaga dostępu do zbiorów przeceny; na wyłączność"));
}
// Whether the repricing tables can be had exclusively; says so when not.
bool tablesToBeHad() {
  // The temporary lives only for this test, so nothing is reserved for later. Another user may
  // take the tables while the questions are answered, which is why the selection tests `opened`
  // again after each round.
  if (RepricingTables(true).valid()) return true;
  tablesNotHad();
  return false;
}

constexpr const char* kKeys = "ESC-zakończenie   F10-wykaz kartotek przecenianych ";

// The screen of the choice or cancellation with F10 over the repricing's cards.
stocktaking::SelectionScreen::Keys screenKeys(const std::optional<std::string>& number, bool globalCancel) {
  // The F10 action keeps a reference to the caller's `number`, not a copy. Both callers declare
  // `number` before the screen so that it outlives it, and fill it later; until then F10 does
  // nothing.
  return {std::string(kKeys) + (globalCancel ? "   F2-rezygnacja globalna" : ""),
          [&number] {
            if (number) stocktaking::showChosenCardsOf(kRepricingLinesTable, true, *number);
          },
          globalCancel};
}

// "Proszę czekać " under the round while its cards are walked.
void showWaiting() {
  // Padded to 60 columns so that it covers longer text already standing on the row.
  if (console::Console* console = console::currentConsole())
    console->screen().write(20, 5, catalogue::padded(polish("Proszę czekać "), 60), console->colors().standard);
}

std::string operationLine(const std::string& number, const std::string& description) {
  return polish("Nr przeceny: ") + number + " " + description;
}

void selection() {
  const cards::PricePicturesKept pictures;
  std::optional<std::string> number;
  const stocktaking::SelectionScreen screen("PRZECENA - WYBÓR KARTOTEK", screenKeys(number, false));
  if (!tablesToBeHad()) return;
  Value description(std::string(25, ' '));
  number = typedNumber(4, &description);
  if (!number) return;
  stocktaking::SelectionResult total;
  // Leaving the range prompt ends the rounds. Declining the confirmation or leaving the method
  // menu only starts the round again, with the same number and description.
  for (;;) {
    screen.startRound(polish("KARTOTEKI MAGAZYNOWE DO PRZECENY"),
                      operationLine(*number, std::string(description.strOr(""))));
    const auto range = stocktaking::typedRange(8, !userRights(2));
    if (!range) break;
    if (!stocktaking::confirmedChoice()) continue;
    const auto method = typedMethod();
    if (!method) continue;
    showWaiting();
    const stocktaking::SelectionResult round =
        selectForRepricing({*number, std::string(description.strOr("")), *range, method->first, method->second});
    // Added before the result is tested, so the cards of an interrupted round are in the summary
    // too. Rounds selecting 12 and 3 cards are reported as 15.
    total.selected += round.selected;
    total.alreadySelected += round.alreadySelected;
    if (!round.opened) {
      tablesNotHad();
      break;
    }
    if (round.interrupted) {
      askUser(polish("PRZERWANIE - błąd dostępu "));
      break;
    }
  }
  // Shown after every way out of the loop, including leaving before any card was chosen.
  askUser(stocktaking::selectionSummary(total));
}

void globalCancel() {
  // The right is checked here as well as on the cancellation screen, because REZPC opens this
  // function directly.
  if (!userRights(2)) {
    askUser(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
    return;
  }
  if (askUser(polish("UWAGA! Funkcja ta odblokuje wszystkie kartoteki; zaznaczone do przeceny,; również zaznaczone "
                     "przez innych użytkowników;Czy wykonać ?"),
              {"TAK", "NIE"}) != 1)
    return;
  // When the cancel reports failure, no message follows from here.
  if (cancelAllRepricings()) askUser(polish("Kartoteki odblokowane z przeceny"));
}

void cancellation() {
  std::optional<std::string> number;
  const stocktaking::SelectionScreen screen("REZYGNACJA Z PRZECENY", screenKeys(number, userRights(2)));
  if (!tablesToBeHad()) return;
  std::optional<stocktaking::NumberEntry> picked = pickedEntry();
  if (!picked) return;
  // Filling `number` is what brings F10 to life on this screen, since the key action reads this
  // variable.
  number = picked->number;
  for (;;) {
    screen.startRound(polish("KARTOTEKI MAGAZYNOWE DO ODBLOKOWANIA PRZECENY"),
                      operationLine(picked->number, picked->description));
    const auto range = stocktaking::typedRange(8, !userRights(2));
    // Tested before the missing range, because otherwise a prompt left without a range would end
    // the loop and the global cancel would be lost. The global cancel also ends this screen.
    if (screen.globalCancelAsked()) return globalCancel();
    if (!range) break;
    if (!stocktaking::confirmedChoice()) continue;
    showWaiting();
    cancelRepricing(*number, *range);
  }
}

// The questions run from the cheapest to the final one: right, number, its presence in the
// register, warehouse, then the confirmation. Nothing is changed until closeRepricing is called,
// so the user can leave at any of them.
void closing() {
  const screen::FunctionFrame frame(polish("ZAKOŃCZENIE PRZECENY - KARTOTEKI MAGAZYNOWE"));
  if (stocktaking::refusedEntry(2)) return;
  const std::optional<std::string> number = typedNumber(4, nullptr);
  if (!number) return;
  if (!knownNumber(*number)) {
    askUser(polish("Brak takiego nr ") + "przeceny");
    return;
  }
  Value warehouse(std::string(cards::kWarehouseCodeWidth, ' '));
  if (!readPromptedFields({stocktaking::warehouseField(6, 5, polish("Nr magazynu: "), &warehouse)})) return;
  // Only answer 1, "Tak", goes on; any other result leaves the cards as they are.
  if (askUser(polish("Po wykonaniu tej funkcji nie można uzyskać zestawień z przeceny,;cena i wartość kartotekowa "
                     "zostaną zastąpione nowymi z przeceny;Proszę potwierdzić wykonanie tej funkcji"),
              {"Tak", "Nie"}) != 1)
    return;
  if (console::Console* console = console::currentConsole())
    console->screen().write(10, 5, polish("Proszę czekać - trwa przecenianie kartotek"), console->colors().standard);
  const RepricingCloseResult result = closeRepricing(*number, cards::warehouseLimit(warehouse.strOr("")), xbase::today());
  // The order matters: message() looks only at `partial`, so a close that never started or found
  // no lines would otherwise be announced as finished.
  if (!result.started) askUser(polish("Nie wybrane kartoteki do przeceny"));
  else if (result.noLines) askUser(polish(" BRAK PRZECENIANYCH KARTOTEK"));
  else askUser(result.message());
}

void priceEntry() {
  if (console::Console* console = console::currentConsole()) cards::runCardRegister(*console, "PC", "KM", "KM");
}

}  // namespace

void repricingMenu() {
  console::Console* console = console::currentConsole();
  if (!console || stocktaking::refusedEntry(4)) return;
  // Called before the menu is run, so it is done before any of the four screens can be opened from
  // it.
  cards::finishStoppedUnits();
  const warehouse::MenuDefinition menu{polish("P R Z E C E N A"), [&] {
    return std::vector<warehouse::MenuItem>{warehouse::backItem(),
                                            periodItem("1 Wybór kartotek do przeceny", "P_WYB", selection, 3),
                                            periodItem("2 Wprowadzanie nowych cen, zestawienia", "P_WPROW", priceEntry, 5),
                                            periodItem("3 Rezygnacja z przeceny", "P_REZ", cancellation, 3),
                                            periodItem("4 Zakończenie przeceny", "P_KON", closing, 3)};
  }};
  warehouse::runMenu(*console, menu, warehouse::submenuCall());
}

// PCKON and REZPC lead to their screens without passing through the menu, so those screens check
// the user's right themselves. The choice and the cancellation of cards are reached only through
// the menu here. The functions return an empty value because the outcome is shown on the screen.
void registerRepricingFunctions(xbase::FunctionTable& table) {
  table.add("PCMENI", [](xbase::Args&) { repricingMenu(); return Value(); }, xbase::Reach::Program);
  table.add("PCKON", [](xbase::Args&) { closing(); return Value(); }, xbase::Reach::Program);
  table.add("REZPC", [](xbase::Args&) { globalCancel(); return Value(); }, xbase::Reach::Program);
  registerPriceEntryFunctions(table);
  registerPriceLevelRecalculation(table);
  registerRepricingReportFunctions(table);
}

}  // namespace gm::repricing
