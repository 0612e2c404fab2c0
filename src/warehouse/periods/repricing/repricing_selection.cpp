/*
 * Puts stock cards into a repricing and takes them out again. Each operation opens the repricing
 * tables and the card units through a Run and gives up if either is not ready. Selecting and
 * cancelling one repricing work card by card, changing the card and its line within one unit, so
 * the mark and the line stay in step. The global cancel instead clears all marks under one file
 * lock and then empties both tables.
 */
#include "warehouse/periods/repricing/repricing_selection.h"

#include "platform/table/area_scope.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/repricing/repricing_tables.h"
#include "warehouse/periods/stocktaking/card_marks.h"
#include "warehouse/periods/stocktaking/closing_unit.h"

namespace gm::repricing {

namespace {

using stocktaking::UnitResult;

struct Run {
  RepricingTables tables{true};
  // Declared after tables because its callbacks reach them through this: the units are built later
  // and destroyed earlier than the tables they use.
  stocktaking::CardUnits units{false, {[this] { return tables.changes(); }, [this] { tables.releaseLocks(); }}};

  bool ready() const { return tables.valid() && units.ready(); }
  cards::CardStore& store() { return units.store(); }
};

}  // namespace

stocktaking::SelectionResult selectForRepricing(const RepricingRequest& request) {
  stocktaking::SelectionResult result;
  // Declared before run, so it is destroyed after it and restores the work areas once run has
  // closed its tables.
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run;
  if (!run.ready()) {
    result.opened = false;
    return result;
  }
  run.tables.addEntry(request.number, request.description);
  const int priceDecimals = documents::priceDecimals();
  for (const auto& held : stocktaking::cardsInRange(run.store(), request.cards)) {
    bool locked = true, already = false;
    const UnitResult done = run.units.run([&] {
      // The list was read without locks, so the card is locked and read afresh here, and the
      // decisions below rest on this copy.
      std::optional<cards::StockCard> card = run.store().stockCards().lock(held.recno, false);
      if (!card) return locked = false;
      if (card->repricing) {
        // A card that already bears the mark, from this repricing or another, is counted and
        // passed over, so it never gets a second line here.
        already = true;
        return false;
      }
      double purchasePrice = 0;
      if (request.method == PriceMethod::PurchasePrice)
        if (const auto product = run.store().findProduct(card->index)) purchasePrice = product->record.levels[0];
      card->repricing = true;
      card->newPrice = proposedPrice(request.method, card->price, purchasePrice, request.factor, priceDecimals);
      // The line records price, stock and value as they are at selection; the reports later work
      // from these figures, not from the card.
      run.tables.lines().append({request.number, card->unit, card->warehouse, card->index, card->price, card->stock,
                                 card->value, card->newPrice, card->newPrice});
      run.store().stockCards().update(held.recno, *card);
      return true;
    });
    if (already) ++result.alreadySelected;
    if (done == UnitResult::Written) ++result.selected;
    // A failed lock or a pending unit ends the run, but cards written before it stay selected and
    // counted. An already marked card does not end it.
    if (!locked || done == UnitResult::LeftPending) {
      result.interrupted = true;
      break;
    }
  }
  return result;
}

int cancelRepricing(const std::string& number, const stocktaking::CardRange& range) {
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run;
  if (!run.ready()) return 0;
  const int done = run.units.runOverCards(
      range, [](const cards::StockCard& card) { return card.repricing; },
      [&](const catalogue::Held<cards::StockCard>& held) {
        const std::string key = number + held.record.unit + held.record.warehouse + held.record.index;
        const auto lines = run.tables.lines().stored(1, key, true);
        if (lines.empty()) return false;  // in another repricing
        std::optional<cards::StockCard> card = run.store().stockCards().lock(held.recno, false);
        // Both records are locked before either is changed, so a refused lock leaves the card
        // marked and its line in place.
        if (!card || !run.tables.lines().lock(lines.front().recno, false)) return false;
        run.tables.lines().remove(lines.front().recno);
        card->repricing = false;
        card->newPrice = 0;
        run.store().stockCards().update(held.recno, *card);
        return true;
      });
  // Comes after the units, since the entry may go only when no line with this number remains, and
  // a range may cover just part of them.
  run.tables.dropEntryWhenEmpty(number);
  return done;
}

bool cancelAllRepricings() {
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run;
  if (!run.ready()) return false;
  const bool cleared = stocktaking::clearMarksUnderFileLock(run.store(), [](cards::StockCard& card) {
    if (!card.repricing) return false;
    card.repricing = false;
    card.newPrice = 0;
    return true;
  });
  if (!cleared) return false;
  // Emptied only after the marks are cleared: if the file lock is refused, lines and register
  // still match the marked cards. Zapping needs the exclusive use that Run asks for.
  run.tables.lines().records().table().zap();
  run.tables.list().table().zap();
  return true;
}

}  // namespace gm::repricing
