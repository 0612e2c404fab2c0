/*
 * Turns a function key code into a view over the card or customer register, or into a move of the
 * card register between a product card and its stock cards. KLAFUN finds the code and runView
 * dispatches it. Views run inside modal, which restores the surroundings when they end, while
 * moves go through moveCardRegisterTo, which changes the register's state for good. A move must
 * therefore start after any modal view has closed.
 */
#include "warehouse/cards/key_views.h"

#include <functional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views_positions.h"
#include "warehouse/cards/key_views_stocks.h"
#include "warehouse/cards/key_views_turnover.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using xbase::Value;

// A function missing from the program is skipped without a message, and the result of one that
// exists is dropped.
void call(const char* function, xbase::ValueList args = {}) {
  if (xbase::functions().find(function) != nullptr) xbase::functions().call(function, args);
}

// -11: from the stock card in hand to its product card.
void toProductCard() {
  table::Table* cards = tableOfAlias("KM");
  if (cards == nullptr || cards->eof()) return;
  catalogue::TableUse rates(kRateCodesTable, ""), products(kProductsTable, "");
  if (!rates || !products) return;
  const std::string index = fieldText(*cards, "SWW");
  products->setOrder(1);
  // Remembers where the products table stood so a failed search can put it back. Zero stands for
  // "at the end": with 500 records the table then goes to 501, past the last one.
  const std::uint32_t kept = products->eof() ? 0 : products->recno();
  if (!products->seek(Value(paddedTo(*products, "SWW", index)), false, false)) {
    products->goTo(kept != 0 ? kept : products->recordCount() + 1);
    catalogue::ask(catalogue::polish("Brak w Kartotece Produktów"), {});
    return;
  }
  const std::uint32_t recno = products->recno();
  // Reached once the product card has been found, so a failed search leaves the filter on the
  // stock cards as it was.
  cards->setFilter("");
  moveCardRegisterTo("KC", recno);
}

// -1: the stocks per warehouse, and Enter to the chosen stock card.

// A modal view: the screen, the work areas and the register's keys given
// back at its end.
void modal(const std::function<void()>& show) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The guards are undone in reverse order: the keys first, then the work areas, then the screen.
  const console::ScreenRegionGuard screen(console->screen(), console::Screen::kFull);
  const table::SavedAreaState area(workAreas());
  // The card register's own keys only when a card register called the view.
  const CallerKeysOff keys(console->keyboard(), textValue("A_ZB") == "KA");
  show();
}

void toChosenStockCard() {
  std::optional<std::uint32_t> chosen;
  // The choice is carried out of the view and acted on after modal returns. A move made inside it
  // would have its work area and its painting overwritten by the guards.
  modal([&chosen] { chosen = chooseWarehouseStock(); });
  if (chosen) moveCardRegisterTo("KM", *chosen);
}

bool customerRegister() {
  const std::string kind = textValue("A_ZB");
  return kind == "KL" || kind == "KH";
}

// The switch between a product card and a stock card belongs to the card
// register showing that kind of card; a register under it (a card's lots,
// its history) keeps its own table.
bool cardRegisterShows(std::string_view table) { return textValue("A_ZB") == "KA" && textValue("AKC") == table; }

void runView(int code) {
  // The codes follow the xBase key numbering: F2 is -1 and F3 is -2, with 10 more taken off for
  // Shift, 20 for Ctrl and 30 for Alt. Shift+F3 is thus -2 - 10 = -12, and Alt+F6 is -5 - 30 =
  // -35.
  switch (code) {
    case -1:
      if (cardRegisterShows("KC")) toChosenStockCard();
      return;
    case -11:
      if (cardRegisterShows("KM")) toProductCard();
      return;
    case -2: modal([] { showContractorTurnover('O'); }); return;
    case -12:
      // One key has two meanings: value turnover in a customer register, turnover by contractor
      // elsewhere.
      if (customerRegister()) modal([] { showCustomerValues('A'); });
      else modal([] { showContractorTurnover('A'); });
      return;
    case -32: modal([] { showCustomerValues('O'); }); return;
    case -22: modal([] { showCustomerValues('D'); }); return;
    case -35: modal([] { showCustomerGoods('O'); }); return;
    case -15: modal([] { showCustomerGoods('A'); }); return;
    case -25: modal([] { showCustomerGoods('D'); }); return;
    case -3: modal([] { showCardPositions('O'); }); return;
    case -13: modal([] { showCardPositions('A'); }); return;
    case -23: modal([] { showCardPositions('D'); }); return;
    default: return;
  }
}

}  // namespace

bool programFunctionTrue(const char* function, xbase::ValueList args) {
  return xbase::functions().find(function) != nullptr && xbase::functions().call(function, args).logicalOr(false);
}

void moveCardRegisterTo(std::string_view alias, std::uint32_t recno) {
  table::Table* target = tableOfAlias(alias);
  if (target == nullptr) return;
  // UNSET_TK runs while AKC still names the old kind of card, and SET_TK at the end when it names
  // the new one. Keep both calls on their own side of the change.
  call("UNSET_TK");
  setValue("AKC", Value(std::string(alias)));
  setValue("SELS", Value(std::string(alias)));
  workAreas().select(workAreas().areaOf(alias));
  target->goTo(recno);
  screen::RegisterRun* run = screen::currentRegister();
  // The register lets go of its table before the buffers are filled from the new record, and is
  // refreshed last, after the card is painted. With no register running both steps are skipped.
  if (run != nullptr) run->releaseTable();
  startCardBuffers();
  setValue("MW_K", Value(1));
  setValue("MW_POCZ", Value(0));
  call("STARTEWI_K");
  prepareCardBuffers(false);
  if (console::Console* console = console::currentConsole()) {
    paintCardFrame(*console);
    paintCard(*console);
  }
  call("SET_TK");
  if (run != nullptr) run->refresh();
}

void registerKeyViewFunctions(xbase::FunctionTable& table) {
  registerPositionViewFunctions(table);
  registerTurnoverViewFunctions(table);
  table.add("KLAFUN", [](xbase::Args& a) {
    int code = 0;
    // The fourth argument wins when it is a number; otherwise the last key pressed is used. With
    // neither, the code stays 0 and runView does nothing.
    if (a[3].isNumber()) code = static_cast<int>(a[3].num());
    else if (console::Console* console = console::currentConsole()) code = console->keyboard().lastKey();
    runView(code);
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
