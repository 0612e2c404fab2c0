/*
 * Puts cards into a stocktaking and takes them out again, keeping two things in step: the mark on
 * the stock card and the count rows that belong to it. Selection and ranged cancellation handle
 * each card as a unit of its own, so a stop between cards leaves the earlier ones complete. The
 * global cancel works on whole tables instead. Each entry point saves the work-area state first
 * and then opens its tables through a Run.
 */
#include "warehouse/periods/stocktaking/stocktaking_selection.h"

#include <cstdio>

#include "library/catalogue/change_journal.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/card_marks.h"
#include "warehouse/periods/stocktaking/closing_unit.h"
#include "warehouse/periods/stocktaking/product_facts.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace gm::stocktaking {

namespace {

// An empty filter accepts every text; otherwise the match is a case-sensitive substring.
bool contains(const std::string& text, const std::string& part) {
  return part.empty() || text.find(part) != std::string::npos;
}

// Identity, name and kind come from the card's count row, the rest from the lot. The count starts
// at the lot's stock, so an untouched row shows no difference, or at 0 when zero counts are asked
// for.
LotCountRow lotRowOf(const CountRow& row, const cards::Lot& lot, bool zeroCounts) {
  LotCountRow r;
  r.unit = row.unit;
  r.warehouse = row.warehouse;
  r.index = row.index;
  r.number = row.number;
  r.lot = lot.number;
  r.price = lot.purchasePrice;
  r.book = lot.stock;
  r.counted = zeroCounts ? 0 : lot.stock;
  r.unitFactor = lot.unitFactor;
  r.entryUnit = lot.entryUnit;
  r.supplier = lot.supplier;
  r.location = lot.location;
  r.validUntil = lot.validUntil;
  r.batch = lot.batch;
  r.serial = lot.serial;
  r.name = row.name;
  r.kind = row.kind;
  return r;
}

// A card's row without a lot: the card price, factor 1.
LotCountRow rowWithoutLot(const CountRow& row, const cards::StockCard& card, bool zeroCounts) {
  cards::Lot lot;
  lot.purchasePrice = card.price;
  lot.stock = card.stock;
  lot.unitFactor = 1;
  lot.location = card.location;
  return lotRowOf(row, lot, zeroCounts);
}

// The tables of a selection or cancellation round.
struct Run {
  // Declared before the units, whose callbacks reach the tables through this object; the tables
  // are thus built first and destroyed last. The captured pointer also means a Run must stay where
  // it was built.
  StocktakingTables tables{true};
  CardUnits units;

  explicit Run(bool withLots = false)
      : units(withLots, {[this] { return tables.changes(); }, [this] { tables.releaseLocks(); }}) {}
  bool ready() const { return tables.valid() && units.ready(); }
  cards::CardStore& store() { return units.store(); }
  UnitResult unit(const std::function<bool()>& build) { return units.run(build); }
};

}  // namespace

SelectionResult selectCards(const SelectionRequest& request) {
  SelectionResult result;
  // Declared before the Run, so the state is restored only after the Run has been destroyed.
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run(request.perLot);
  if (!run.ready()) {
    result.opened = false;
    return result;
  }
  const int quantityDecimals = documents::quantityDecimals();
  ProductFactsReader products(run.store());
  for (const auto& held : cardsInRange(run.store(), request.cards)) {
    const std::optional<ProductFacts> product = products.read(held.record.index);
    // A card whose product is not found gets empty facts: it still passes when both filters are
    // empty, and fails any filter that is set.
    const ProductFacts facts = product.value_or(ProductFacts{});
    if (!contains(facts.kind, request.kindContains) || !contains(facts.remarks, request.remarksContains)) continue;
    bool locked = true, already = false;
    const UnitResult done = run.unit([&] {
      // The card is read again under its lock, and the mark, stock and prices are taken from this
      // copy, as the record from the scan may be out of date.
      std::optional<cards::StockCard> card = run.store().stockCards().lock(held.recno, false);
      if (!card) return locked = false;
      if (card->stocktaking) {
        already = true;
        return false;
      }
      // Stock is rounded to the quantity decimals first, so a remainder counts as zero: with 2
      // decimals, 0.004 is skipped and 0.01 is kept.
      if (request.nonZeroOnly && xbase::xround(card->stock, quantityDecimals) == 0) return false;
      CountRow row;
      row.number = request.number;
      row.unit = card->unit;
      row.warehouse = card->warehouse;
      row.index = card->index;
      row.price = row.surplusPrice = card->price;
      row.book = card->stock;
      row.bookValue = card->value;
      row.counted = request.zeroCounts ? 0 : card->stock;
      row.location = card->location;
      row.name = facts.fullName();
      row.kind = facts.kind;
      run.tables.rows().append(row);
      if (request.perLot) {
        const auto lots = run.store().lotsOf(card->warehouse, card->index);
        for (const auto& lot : lots) run.tables.lotRows().append(lotRowOf(row, lot.record, request.zeroCounts));
        // A card without lots still gets one lot row, so it can be counted in a per-delivery
        // stocktaking too.
        if (lots.empty()) run.tables.lotRows().append(rowWithoutLot(row, *card, request.zeroCounts));
      }
      card->stocktaking = true;
      card->counted = card->stock;
      run.store().stockCards().update(held.recno, *card);
      return true;
    });
    // A card that cannot be locked ends the whole selection, not just its own turn; the cards
    // after it are not tried.
    if (!locked) {
      result.interrupted = true;
      break;
    }
    if (already) ++result.alreadySelected;
    if (done == UnitResult::Written) ++result.selected;
    if (done == UnitResult::LeftPending) {
      result.interrupted = true;
      break;
    }
  }
  return result;
}

// The second line appears only when some cards were already selected. Numbers are padded to six
// places, so 17 gets four leading blanks.
std::string selectionSummary(const SelectionResult& result) {
  char text[128];
  std::snprintf(text, sizeof text, "%6d", result.selected);
  std::string summary = catalogue::polish("Ilość zaznaczonych kartotek:") + text;
  if (result.alreadySelected > 0) {
    std::snprintf(text, sizeof text, "%6d", result.alreadySelected);
    summary += catalogue::polish(";Ilość nie zaznaczonych kartotek:") + text +
               catalogue::polish(" - były wybrane wcześniej");
  }
  return summary;
}

int cancelCards(const std::string& number, const CardRange& range) {
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run;
  if (!run.ready()) return 0;
  const int done = run.units.runOverCards(
      range, [](const cards::StockCard& card) { return card.stocktaking; },
      [&](const catalogue::Held<cards::StockCard>& held) {
        CountRow key;
        key.number = number;
        key.unit = held.record.unit;
        key.warehouse = held.record.warehouse;
        key.index = held.record.index;
        const auto rows = run.tables.rows().stored(1, key.key(), true);
        // The card's mark does not say which stocktaking holds it, so the count row under this
        // number decides; without one the card is left alone.
        if (rows.empty()) return false;  // in another stocktaking
        std::optional<cards::StockCard> card = run.store().stockCards().lock(held.recno, false);
        if (!card || !run.tables.rows().lock(rows.front().recno, false)) return false;
        for (const auto& lotRow : run.tables.lotRowsOf(key)) {
          if (!run.tables.lotRows().lock(lotRow.recno, false)) return false;
          run.tables.lotRows().remove(lotRow.recno);
        }
        run.tables.rows().remove(rows.front().recno);
        card->stocktaking = false;
        card->counted = 0;
        run.store().stockCards().update(held.recno, *card);
        return true;
      });
  // Comes after all cards, when it can be seen whether the stocktaking still has rows; a partial
  // range may leave some.
  run.tables.dropEntryWhenEmpty(number);
  return done;
}

bool cancelAllStocktakings() {
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  Run run;
  if (!run.ready()) return false;
  // The marks go first: a card left marked would keep the month close
  // waiting for rows that are gone.
  const bool cleared = clearMarksUnderFileLock(run.store(), [](cards::StockCard& card) {
    // Either sign is enough to clean a card, so a leftover count without a mark is also cleared.
    // Cards with neither are reported as unchanged.
    if (!card.stocktaking && card.counted == 0) return false;
    card.stocktaking = false;
    card.counted = 0;
    return true;
  });
  // If the marks could not be cleared, the count rows are kept, so marked cards do not lose the
  // rows they refer to.
  if (!cleared) return false;
  // Zapping removes every record at once and needs exclusive use of the tables, which the Run asks
  // for when opening them. The list goes too, so no stocktaking number remains.
  for (table::Table* t : {&run.tables.rows().records().table(), &run.tables.lotRows().records().table(),
                          &run.tables.list().table()})
    t->zap();
  return true;
}

}  // namespace gm::stocktaking
