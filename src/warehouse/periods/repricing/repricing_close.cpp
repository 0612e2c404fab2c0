/*
 * Closes a repricing by taking its lines one at a time through runClosingUnit, with CardRepricing
 * doing the card's part of each unit. The units share one DocumentSeries, held by reference: it
 * carries the document number, the position count and the header flag from card to card.
 * closeRepricing starts a fresh series when the warehouse changes and puts back a saved copy when
 * a unit is not written. Numbers come from DrawnNumbers, are reported as used after a written
 * unit, and giveBack is called for each warehouse before it is left.
 */
#include "warehouse/periods/repricing/repricing_close.h"

#include <optional>

#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/repricing/repricing_rules.h"
#include "warehouse/periods/repricing/repricing_tables.h"
#include "warehouse/periods/stocktaking/close_rules.h"
#include "warehouse/periods/stocktaking/closing_unit.h"
#include "warehouse/periods/stocktaking/drawn_numbers.h"
#include "warehouse/periods/stocktaking/product_facts.h"

namespace gm::repricing {

namespace {

using catalogue::polish;
using documents::DocumentPosition;
using documents::DocumentSet;
using stocktaking::UnitResult;

void notice(const std::string& text) {
  if (xbase::DialogPort* port = xbase::context().dialogPort()) port->alert(text, {});
}

// Answer 1 is "TAK"; every other result counts as no. Without a dialog port nobody is asked and
// the answer is not a no, so the caller goes on.
bool answeredNo(const std::string& text) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port && port->alert(text, {"TAK", "NIE"}) != 1;
}

// What every position of the close carries.
struct ClosePositions {
  xbase::Date date, today;
  std::string month, user, counterAccount;
};

// One card's repricing in the unit under way.
class CardRepricing {
 public:
  CardRepricing(documents::ApprovalTables& tables, const ClosePositions& common, stocktaking::DocumentSeries& series,
                std::function<std::string()> draw)
      : tables_(tables), common_(common), series_(series), draw_(std::move(draw)) {}

  // Must run inside a unit of work. False can come after something has been changed, for example
  // when the second lot cannot be locked and the first already has its new price, so the caller
  // has to treat false as a reason to undo the whole card.
  bool reprice(const RepricingLine& line, const stocktaking::ProductFacts& product) {
    cards::CardStore& store = tables_.cards();
    const auto card = store.findStockCard(line.warehouse, line.index);
    if (!card) return false;
    // The search only supplies the record number; the stock and price used from here on come from
    // the record the lock returns.
    std::optional<cards::StockCard> locked = store.stockCards().lock(card->recno, false);
    if (!locked) return false;
    std::uint32_t productRecno = 0;
    // An index without a product card gets one made at the new price, and that new record is then
    // locked like a found one.
    if (const auto found = store.findProduct(line.index)) productRecno = found->recno;
    else productRecno = tables_.ledger().makeProduct(line.index, line.newPrice);
    std::optional<cards::ProductCard> productCard = store.products().lock(productRecno, false);
    if (!productCard) return false;

    const auto& roundings = tables_.ledger().settings().rules.roundings;
    // Worked out before any position is written, because it needs the product's and the card's
    // stock and price as they were before the repricing.
    const std::optional<double> average = productPriceAfter(productCard->stock, productCard->price, locked->stock,
                                                            locked->price, line.newPrice, roundings.price);
    if (!average) {
      notice(polish("PRZEPEŁNIENIE CENY na KC"));
      return false;
    }
    // The rounded new value of the card is tested, and a value exactly at the limit is refused
    // too.
    if (xbase::xround(locked->stock * line.newPrice, roundings.value) >= kLargestAmount) {
      notice(polish("PRZEPEŁNIENIE WARTOŚCI"));
      return false;
    }
    // A line whose price did not change writes no positions and draws no document number. The card
    // only loses its mark and pending price, and still counts as repriced.
    if (line.newPrice != line.price) {
      if (!positions(line, *locked, product)) return false;
      productCard->price = *average;
      store.products().update(productRecno, *productCard);
      store.stockCards().update(
          card->recno, repricedCard(*locked, line.newPrice, tables_.ledger().settings().rules.valuation, roundings.value));
    } else {
      locked->repricing = false;
      locked->newPrice = 0;
      store.stockCards().update(card->recno, *locked);
    }
    return true;
  }

  bool openedDocument() const { return opened_; }

 private:
  bool positions(const RepricingLine& line, const cards::StockCard& card, const stocktaking::ProductFacts& product) {
    cards::CardStore& store = tables_.cards();
    // Without lots the card gets one pair from its own stock and price, even when the stock is
    // zero. With lots each pair uses the lot's own stock and purchase price, and a lot with zero
    // stock gets no pair but still takes the new prices.
    if (!store.hasLots()) return pair(line, product, card.stock, card.price, {});
    for (const auto& held : store.lotsOf(line.warehouse, line.index)) {
      std::optional<cards::Lot> lot = store.lots().lock(held.recno, false);
      if (!lot) return false;  // a lot left at its old price would part the card from its lots
      if (lot->stock != 0 && !pair(line, product, lot->stock, lot->purchasePrice, lot->number)) return false;
      lot->purchasePrice = line.newPrice;
      lot->salePrice = line.salePrice;
      store.lots().update(held.recno, *lot);
    }
    return true;
  }

  // The stock out at the old price and in at the new one, under one position number.
  bool pair(const RepricingLine& line, const stocktaking::ProductFacts& product, double stock, double oldPrice,
            const std::string& lot) {
    // The number is drawn only when a pair is really about to be written, so cards without
    // positions open no document. An empty number fails the card.
    if (series_.needsNewDocument()) {
      const std::string number = draw_();
      if (number.empty()) return false;
      series_ = {number, 0, false};
    }
    documents::DocumentKey key{"M", line.warehouse, "PC", "+", series_.number, "", ""};
    // The flag lives in the shared series, so later cards of the warehouse add positions to this
    // document without a second header.
    if (!series_.headerWritten) {
      documents::DocumentHeader header;
      header.key = key;
      header.date = common_.date;
      header.remarks = "DOK.SYSTEMOWY";
      tables_.headers(DocumentSet::Approved).append(header);
      series_.headerWritten = true;
      opened_ = true;
    }
    DocumentPosition p;
    p.key = key;
    // The count starts at 0 in a new document, so its first pair is position 1. A card with three
    // stocked lots takes positions 1, 2 and 3 and writes six records.
    p.position = documents::positionNumber(++series_.positions);
    p.date = common_.date;
    p.index = line.index;
    p.materialAccount = product.account;
    p.extra = line.index + product.account;
    p.approver = common_.user;
    p.approved = common_.today;
    p.postedMonth = common_.month;
    p.counterAccount = common_.counterAccount;
    p.operationKind = "PCE";
    p.lot = lot;
    // Stock 10 going from 5.00 to 6.00 gives -10 at 5.00, then +10 at 6.00. The quantities cancel
    // and the value rises from 50 to 60; salePrice holds the other price of the pair in both
    // records.
    p.quantity = -stock;
    p.price = oldPrice;
    p.salePrice = line.newPrice;
    tables_.positions(DocumentSet::Approved).append(p);
    p.quantity = stock;
    p.price = line.newPrice;
    p.salePrice = oldPrice;
    tables_.positions(DocumentSet::Approved).append(p);
    return true;
  }

  documents::ApprovalTables& tables_;
  const ClosePositions& common_;
  stocktaking::DocumentSeries& series_;
  std::function<std::string()> draw_;
  // Set only by the card that wrote the header, which lets the caller count each document once.
  bool opened_ = false;
};

}  // namespace

std::string RepricingCloseResult::message() const {
  return polish(partial ? "ZAKOŃCZENIE PRZECENY CZĘŚCIOWE" : "PRZECENA ZAKOŃCZONA");
}

// When the settings or tables cannot be had, `started` stays false. `noLines` is set only with
// `started`, so callers should test `started` first.
RepricingCloseResult closeRepricing(const std::string& number, const std::string& warehouse, xbase::Date today) {
  RepricingCloseResult result;
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  const std::optional<documents::ApprovalSettings> approval = documents::approvalSettingsFromSession();
  if (!approval) return result;
  RepricingTables rt(true);
  if (!rt.valid()) return result;
  documents::ApprovalTables tables(*approval);
  if (!tables.valid() || !tables.journal().valid()) return result;
  result.started = true;
  const auto lines = rt.linesOf(number, warehouse);
  if (lines.empty()) {
    result.noLines = true;
    return result;
  }
  const cards::WarehouseMonth& month = approval->posting.rules.month;
  const ClosePositions common{repricingDate(today, month), today, month.text(), approval->posting.user,
                              documents::textValue("MEMPKONPC")};
  std::string inHand;
  stocktaking::DocumentSeries series;
  stocktaking::DrawnNumbers drawn("PC");
  stocktaking::ProductFactsReader products(tables.cards());
  for (const auto& held : lines) {
    const RepricingLine& line = held.record;
    // Relies on the lines of one warehouse standing next to each other; a warehouse met again
    // later would get another document.
    if (line.warehouse != inHand) {
      drawn.giveBack(inHand);
      inHand = line.warehouse;
      series = {};
    }
    const stocktaking::ProductFacts product =
        products.read(line.index).value_or(stocktaking::ProductFacts{line.index, {}, {}, {}, {}, {}, "T"});
    // Asked only when the price changes. A refusal skips this line alone and leaves it in place.
    if (product.service() && line.newPrice != line.price &&
        answeredNo(polish("Uwaga! Chcesz przecenić nie towar!;Indeks:") + line.index + " " + product.name +
                   polish(";Czy wykonać?"))) {
      result.partial = true;
      continue;
    }
    const stocktaking::DocumentSeries before = series;
    std::optional<CardRepricing> card;
    const UnitResult done = stocktaking::runClosingUnit(
        tables.journal(),
        {[&] {
           // Beginning from the saved copy keeps the position numbers right even if this step is
           // run more than once.
           series = before;
           card.emplace(tables, common, series, [&] { return drawn.draw(line.warehouse, ' '); });
           // The line is removed in the same unit as the card's changes, so a repriced card cannot
           // keep its line and be repriced again.
           if (!rt.lines().lock(held.recno, false) || !card->reprice(line, product)) return false;
           rt.lines().remove(held.recno);
           return true;
         },
         [&] {
           std::vector<catalogue::TableChangesBase*> all = tables.changes();
           for (auto* t : rt.changes()) all.push_back(t);
           return all;
         },
         [&](bool written) {
           tables.ledger().endUnit(written);
           tables.releaseLocks();
           rt.releaseLocks();
           // The next card must not count on a header or positions that were never written.
           if (!written) series = before;
         }});
    if (done != UnitResult::Written) {
      result.partial = true;
      // A unit left pending ends the loop, while other failures only skip their card.
      if (done == UnitResult::LeftPending) break;
      continue;
    }
    if (series.headerWritten) drawn.used(' ', series.number);
    ++result.repriced;
    if (card->openedDocument()) ++result.documents;
  }
  // The loop gives numbers back only on a change of warehouse, so the last one needs its own call.
  drawn.giveBack(inHand);
  rt.dropEntryWhenEmpty(number);
  return result;
}

}  // namespace gm::repricing
