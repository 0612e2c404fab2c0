/*
 * Makes the changes to approved documents that touch stock: it reverses and deletes positions or
 * whole documents, adds a position with its postings, and copies delivery details into a lot. Each
 * operation reads the session's settings, opens a ChangeRun, tests and locks what it needs, and
 * collects its writes there. Nothing is kept unless ChangeRun::commit succeeds, so an early return
 * is enough to give up a change. The comparison helpers at the end serve the update forms and
 * write nothing.
 */
#include "warehouse/documents/approved_changes.h"

#include <cmath>

#include "library/catalogue/change_set.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/approval_checks.h"
#include "warehouse/documents/approval_context.h"
#include "warehouse/documents/position_posting.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

const char* const kNoAccess = "Brak dostępu do zbiorów. Kasowanie niemożliwe";

// The unit of work of one change inside the approved set.
class ChangeRun {
 public:
  explicit ChangeRun(ApprovalPort& port, ApprovalSettings settings)
      : tables_(settings),
        context_{settings, port, tables_, 'P', true, false,
                 WarehouseDateRules({settings.posting.rules.month, true, true, false, std::nullopt, false}, false)} {}
  // Closes the unit on every way out. Unless commit succeeded, committed_ is still false and the
  // ledger and the change rows are ended as not written. The locks go last, after both have been
  // told the outcome.
  ~ChangeRun() {
    if (!tables_.valid()) return;
    tables_.ledger().endUnit(committed_);
    tables_.changeRows().end(committed_);
    tables_.releaseLocks();
  }
  // A copy would end the same unit a second time in its destructor.
  ChangeRun(const ChangeRun&) = delete;
  ChangeRun& operator=(const ChangeRun&) = delete;

  bool valid() const { return tables_.valid(); }
  ApprovalContext& context() { return context_; }
  ApprovalTables& tables() { return tables_; }
  const ApprovalSettings& settings() const { return context_.settings; }

  // Nothing written when an ended process's entry waits: it is finished
  // first and the change fails (the user tries again).
  bool commit() {
    if (tables_.journal().othersWaiting() != catalogue::ChangeJournal::Others::None) {
      tables_.releaseLocks();
      tables_.journal().finishEnded();
      return false;
    }
    // Only Written counts as success. With any other outcome the journal entry is abandoned and
    // the destructor ends the unit as not committed.
    committed_ = catalogue::commitChanges(tables_.changes(), tables_.journal()) == catalogue::CommitOutcome::Written;
    if (!committed_) tables_.journal().abandon();
    return committed_;
  }
  // The commit, and when written the warnings told one by one.
  bool commitWarning(const std::vector<std::string>& warnings) {
    // The warnings say that the card has been changed, so they are shown only after the commit; a
    // failed change shows none of them.
    if (!commit()) return false;
    for (const std::string& warning : warnings) context_.port.ask(warning, {}, 1);
    return true;
  }
  // Returns false so that a caller can show the message and leave in one statement.
  bool refuse(std::string_view message) {
    context_.port.ask(message, {}, 1);
    return false;
  }

 private:
  // Declared first, so it is built before the tables are opened and destroyed after they are gone.
  // For the same reason of order tables_ stands before context_, which is built from it.
  table::SavedAreaState areas_{xbase::context().extension<table::WorkAreas>()};
  ApprovalTables tables_;
  ApprovalContext context_;
  bool committed_ = false;
};

// The sign and the quantity together give the direction: "+" with 5 is a receipt, "+" with -5 is
// an issue, and another sign with -5 is a receipt again. A quantity of 0 is not a receipt under
// either sign.
bool receiptInEffect(const DocumentPosition& p) {
  const bool plus = p.key.sign == "+";
  return plus ? p.quantity > 0 : p.quantity < 0;
}

// Whether the position was posted before the warehouse month.
bool postedBeforeTheMonth(const DocumentPosition& p, const cards::WarehouseMonth& month) {
  // A month that cannot be read counts as not earlier, so it does not block a change. The same
  // month and later ones give false too.
  const std::optional<cards::WarehouseMonth> posted = cards::readWarehouseMonth(p.postedMonth);
  return posted && posted->ordinal() < month.ordinal();
}

// Failures without a message of their own end in the general no-access text.
std::string failureMessage(cards::PostingFailure failure) {
  switch (failure) {
    case cards::PostingFailure::StockQuantity: return polish("KM - przepełnienie w ilości");
    case cards::PostingFailure::StockValue: return polish("KM - przepełnienie w wartości");
    case cards::PostingFailure::StockPrice: return polish("KM - przekroczenie ceny  ");
    case cards::PostingFailure::ProductQuantity: return polish("KC - przepełnienie w ilości");
    case cards::PostingFailure::ProductPrice: return polish(" KC - przekroczenie ceny kartotekowej ");
    case cards::PostingFailure::ReceiptSums: return polish("KM -przekroczenie ilości przychodu");
    case cards::PostingFailure::IssueSums: return polish("KM -przekroczenie ilości rozchodu");
    default: return polish(kNoAccess);
  }
}

// The lot side of reversing a position under lot valuation: a receipt
// taken out of its lot, an issue given back to its lot (or a new one).
std::optional<std::string> reverseLot(ChangeRun& run, const DocumentPosition& p, bool receipt, double quantity) {
  cards::CardLedger& ledger = run.tables().ledger();
  if (receipt) {
    // Kept in a local because `lot` points into it. A lot must match in both number and price, as
    // the same number may stand with another price.
    const auto lots = run.tables().cards().lotsOf(p.key.warehouse, p.index);
    const cards::Lot* lot = nullptr;
    for (const auto& held : lots)
      if (held.record.number == p.lot && xbase::tolerantEqual(held.record.purchasePrice, p.price)) lot = &held.record;
    if (!lot) return polish("Nie można skasować pozycji-brak dostawy");
    // A receipt can be taken back only while its whole quantity is still in the lot. If 10 were
    // received and 4 remain, 10 is greater than 4 and the deletion is refused.
    if (xbase::tolerantGreater(quantity, lot->stock, run.settings().posting.rules.roundings.quantity))
      return polish("Dostawa rozchodowana. Kasowanie niemożliwe");
    if (ledger.takeOut(p.key.warehouse, p.index, p.lot, p.price, quantity) != cards::PostingFailure::None)
      return polish(kNoAccess);
    return std::nullopt;
  }
  // Giving an issue back is posted as a receipt into the lot named by the position, rebuilt from
  // the position's own data in case the lot has to be made again.
  const cards::Lot lot = lotFromLine(p, p.key.warehouse, quantity);
  if (ledger.receive(lot, p.lot, p.date).failure != cards::PostingFailure::None) return polish(kNoAccess);
  return std::nullopt;
}

std::string quantityText(double quantity, int decimals) { return trimmed(xbase::formatNumberWithComma(quantity, 14, decimals)); }

// Under lot valuation, the warning for a card whose stock is not the sum of
// its lots once the position is reversed: both moved by the position only,
// neither is set from the other.
std::optional<std::string> lotDisagreement(ChangeRun& run, const DocumentPosition& p) {
  const cards::PostingRules& rules = run.settings().posting.rules;
  cards::CardStore& store = run.tables().cards();
  if (rules.valuation != cards::Valuation::Lots || !store.hasLots()) return std::nullopt;
  const auto card = store.findStockCard(p.key.warehouse, p.index);
  if (!card) return std::nullopt;
  double inLots = 0;
  for (const auto& lot : store.lotsOf(p.key.warehouse, p.index, cards::CardStore::LotFields::Amounts))
    inLots += lot.record.stock;
  const int decimals = rules.roundings.quantity;
  // Both sums are rounded first, so the tail of binary fractions is not reported. With three
  // decimals, lots of 0.1 and 0.2 add up to slightly more than 0.3 but still agree with a card
  // holding 0.3.
  if (xbase::xround(card->record.stock, decimals) == xbase::xround(inLots, decimals)) return std::nullopt;
  return polish("UWAGA! Stan KM niezgodny ze specyfikacją dostaw;Magazyn: ") + trimmed(p.key.warehouse) +
         "  Indeks: " + trimmed(p.index) + polish(";Stan w KM: ") + quantityText(card->record.stock, decimals) +
         polish("  w specyfikacji: ") + quantityText(inLots, decimals) +
         polish(";Kartotekę zmieniono tylko o kasowaną pozycję");
}

// WSPR and WYKSIEK for one locked approved position, and its removal, in
// the unit; the message of a refusal, or none. A card whose lots disagree
// with it adds its warning to `warnings`.
std::optional<std::string> reverseInUnit(ChangeRun& run, std::uint32_t recno, const DocumentPosition& p,
                                         std::vector<std::string>& warnings) {
  const ApprovalSettings& s = run.settings();
  cards::CardStore& store = run.tables().cards();
  const bool receipt = receiptInEffect(p);
  const double quantity = std::fabs(p.quantity);
  // Without a card these tests are skipped and the ledger's answer below decides. The stock is
  // compared only for a receipt, since reversing an issue adds to it: taking back 10 from a stock
  // of 7 is refused.
  if (const auto card = store.findStockCard(p.key.warehouse, p.index)) {
    if (card->record.stocktaking) return polish("KM zablokowana - INWENTARYZACJA!!!  ");
    if (card->record.repricing) return polish("KM zablokowana - PRZECENA!!!  ");
    if (receipt && xbase::tolerantGreater(quantity, card->record.stock, s.posting.rules.roundings.quantity))
      return polish("Towar rozchodowany. Kasowanie niemożliwe");
  }
  // Lots go first, then the card. If the card fails after the lot was moved, the caller leaves
  // without a commit and the lot's move is dropped too.
  if (s.posting.rules.valuation == cards::Valuation::Lots)
    if (auto refused = reverseLot(run, p, receipt, quantity)) return refused;
  // A kind code that is not recognised is treated as PZ. The last value tells whether the position
  // was posted in the present warehouse month, by comparing the month texts.
  const cards::CardReversal reversal{kindFromCode(p.key.kind).value_or(DocumentKind::PZ), receipt, quantity, p.price,
                                     p.postedMonth == s.posting.rules.month.text()};
  // Filled only for a PZ document under purchase method 'S'; otherwise the ledger gets no purchase
  // price.
  std::optional<double> purchasePrice;
  if (s.purchaseMethod == 'S' && p.key.kind == "PZ") purchasePrice = p.price;
  const cards::PostingFailure failure =
      run.tables().ledger().reverse(reversal, p.key.warehouse, p.index, purchasePrice);
  if (failure != cards::PostingFailure::None) return failureMessage(failure);
  // Must follow the reversal of both the lot and the card, because it compares the two as they
  // stand afterwards.
  if (auto warning = lotDisagreement(run, p)) warnings.push_back(std::move(*warning));
  run.tables().positions(DocumentSet::Approved).remove(recno);
  run.tables().changeRows().note(kDeletedEvent, "obrp", p.key, p.position);
  return std::nullopt;
}


}  // namespace

// Any mark that is not blank counts; its content does not matter.
bool passedToAccounting(const DocumentPosition& position) { return !trimmed(position.accounted).empty(); }

bool deleteApprovedPosition(ApprovalPort& port, std::uint32_t approvedRecno) {
  const std::optional<ApprovalSettings> s = approvalSettingsFromSession();
  if (!s) return false;
  ChangeRun run(port, *s);
  if (!run.valid()) return false;
  auto& positions = run.tables().positions(DocumentSet::Approved);
  const DocumentPosition seen = positions.read(approvedRecno);
  // deleted() is asked straight after the read, as it speaks of the record the table stands on. A
  // blank number is treated as no position at all.
  if (positions.records().table().deleted() || trimmed(seen.key.number).empty())
    return run.refuse(polish("Brak pozycji do kasowania"));
  if (postedBeforeTheMonth(seen, s->posting.rules.month)) return run.refuse(polish("Niezgodny miesiąc!"));
  if (passedToAccounting(seen)) return run.refuse(polish("Pozycja przekazana do systemu FK !"));
  const std::optional<DocumentPosition> locked = positions.lock(approvedRecno, false);
  if (!locked) return run.refuse(polish(kNoAccess));
  std::vector<std::string> warnings;
  // The reversal works from the record as read under the lock, not from `seen`, so its quantity
  // and price are those in the table at that moment.
  if (const auto refused = reverseInUnit(run, approvedRecno, *locked, warnings)) return run.refuse(*refused);
  return run.commitWarning(warnings) || run.refuse(polish(kNoAccess));
}

bool deleteApprovedDocument(ApprovalPort& port, const DocumentKey& key) {
  const std::optional<ApprovalSettings> s = approvalSettingsFromSession();
  if (!s) return false;
  ChangeRun run(port, *s);
  if (!run.valid()) return false;
  ApprovalTables& t = run.tables();
  // Used twice before the locks and once under them. The month is tested over the whole list
  // before accounting, so a document with both faults is refused for the month.
  auto refusalOf = [&](const std::vector<catalogue::Held<DocumentPosition>>& all) -> std::optional<std::string> {
    for (const auto& p : all)
      if (postedBeforeTheMonth(p.record, s->posting.rules.month)) return polish("Niezgodny miesiąc w pozycjach!");
    for (const auto& p : all)
      if (passedToAccounting(p.record)) return polish("Jest pozycja przekazana do systemu FK; Kasowanie niemożliwe !");
    return std::nullopt;
  };
  const auto seen = t.positionsOf(DocumentSet::Approved, key);
  // Only the month refusal is shown before the question; the accounting one waits until the user
  // has confirmed. The two are told apart by the first word of the message, so rewording the month
  // message in refusalOf means changing this test as well.
  if (const auto refused = refusalOf(seen); refused && refused->starts_with(polish("Niezgodny")))
    return run.refuse(*refused);
  // A document without positions is deleted without a question. Any answer but the first ends
  // here, with no lock taken and nothing written.
  if (!seen.empty() && port.ask(polish("Dokument posiada pozycje. Usunąć ? "), {polish("TAK"), polish("NIE")}, 2) != 1)
    return false;
  if (const auto refused = refusalOf(seen)) return run.refuse(*refused);
  const auto header = t.findHeader(DocumentSet::Approved, key);
  if (!header || !t.headers(DocumentSet::Approved).lock(header->recno, false)) return run.refuse(polish(kNoAccess));
  std::vector<catalogue::Held<DocumentPosition>> locked;
  // The header and then all the listed positions are locked before the first reversal, so a record
  // held by someone else stops the deletion before any posting is undone.
  for (const auto& p : seen) {
    const auto held = t.positions(DocumentSet::Approved).lock(p.recno, false);
    if (!held) return run.refuse(polish(kNoAccess));
    locked.push_back({p.recno, *held});
  }
  // Tested again under the locks: another user may have changed them.
  if (const auto refused = refusalOf(locked)) return run.refuse(*refused);
  std::vector<std::string> warnings;
  // One refused position gives up the whole document: the reversals already made in this unit are
  // not committed.
  for (const auto& p : locked)
    if (const auto refused = reverseInUnit(run, p.recno, p.record, warnings)) return run.refuse(*refused);
  // The header goes after its positions, in the same unit, so neither is deleted without the
  // other.
  t.headers(DocumentSet::Approved).remove(header->recno);
  t.changeRows().note(kDeletedEvent, "obrn", key);
  return run.commitWarning(warnings) || run.refuse(polish(kNoAccess));
}

// The position is taken by value because it is completed here: approval date, approver, posting
// month and, for a receipt, the lot number actually given.
bool addApprovedPosition(ApprovalPort& port, DocumentPosition position) {
  const std::optional<ApprovalSettings> s = approvalSettingsFromSession();
  if (!s) return false;
  ChangeRun run(port, *s);
  if (!run.valid()) return false;
  ApprovalTables& t = run.tables();
  const auto header = t.findHeader(DocumentSet::Approved, position.key);
  if (!header) return false;
  position.approved = s->posting.today;
  position.approver = s->posting.user;
  position.postedMonth = cards::postingMonth(position.date, s->posting.rules.month).month;
  // Worked out after the stamps above, so the later checks and postings see the position with its
  // approval data.
  PositionValues v = positionValues(header->record, position, s->posting.rules.roundings.value);
  const bool lots = s->posting.rules.valuation == cards::Valuation::Lots;
  const double quantity = std::fabs(position.quantity);
  // An issue must name a lot with the same number and price that holds enough by itself; stock is
  // not added up over lots. An issue of 6 from a lot of 5 is refused even if another lot has more.
  if (lots && v.outgoing()) {
    bool covered = false;
    for (const auto& lot : t.cards().lotsOf(v.warehouse, v.index))
      covered = covered || (lot.record.number == position.lot &&
                            xbase::tolerantEqual(lot.record.purchasePrice, position.price) &&
                            xbase::tolerantGreaterOrEqual(lot.record.stock, quantity, s->posting.rules.roundings.quantity));
    if (!covered) return run.refuse(polish("Brak takiej dostawy.Dopisanie pozycji niemożliwe"));
  }
  // Both checks get the context with its port, so no message is added here. They run before the
  // first posting, and a failure leaves the ledger untouched.
  if (!cardChecks(run.context(), v, positionSide(v)) || !monthEndCheck(run.context(), v)) return false;
  cards::CardLedger& ledger = t.ledger();
  if (lots && v.receipt) {
    const cards::Lot lot = lotFromLine(position, v.warehouse, quantity);
    const cards::LotReceiptResult received = ledger.receive(lot, position.lot, position.date);
    if (received.failure != cards::PostingFailure::None) return run.refuse(polish(kNoAccess));
    // The ledger may give the receipt another number than the one asked for. It has to be stored
    // before the append, or the position would name a lot that is not its own.
    position.lot = received.number;
  } else if (lots && ledger.takeOut(v.warehouse, v.index, position.lot, position.price, quantity) !=
                         cards::PostingFailure::None) {
    return run.refuse(polish("Brak takiej dostawy.Dopisanie pozycji niemożliwe"));
  }
  // The card is posted after the lot. A failure here drops the lot's movement as well, since the
  // unit is left without a commit.
  const cards::PostingFailure failure =
      ledger.post(cardPostingOf(v, position, v.sign(), position.quantity, v.direction), v.warehouse, v.index);
  if (failure != cards::PostingFailure::None) return run.refuse(failureMessage(failure));
  // Appended only when the lot and card postings have gone through, with the final lot number in
  // it.
  t.positions(DocumentSet::Approved).append(position);
  t.changeRows().note(kAddedEvent, "obrp", position.key, position.position);
  return run.commit() || run.refuse(polish(kNoAccess));
}

bool copyDetailsToLot(ApprovalPort& port, const DocumentPosition& position) {
  const std::optional<ApprovalSettings> s = approvalSettingsFromSession();
  // True also when there is nothing to copy: no settings, no lot valuation, or an issue. False is
  // kept for a lot that should have been written and was not.
  if (!s || s->posting.rules.valuation != cards::Valuation::Lots || !receiptInEffect(position)) return true;
  ChangeRun run(port, *s);
  if (!run.valid()) return false;
  cards::CardStore& store = run.tables().cards();
  for (const auto& held : store.lotsOf(position.key.warehouse, position.index)) {
    if (held.record.number != position.lot) continue;
    // The lot is read again under its lock and only the three details are replaced, so its stock
    // and price keep the values in the table rather than those of the earlier listing.
    std::optional<cards::Lot> lot = store.lots().lock(held.recno, false);
    if (!lot) return run.refuse(polish("Brak dostępu do zbiorów. Aktualizacja niemożliwa"));
    lot->serial = position.serial;
    lot->batch = position.batch;
    lot->validUntil = position.validUntil;
    store.lots().update(held.recno, *lot);
    // Ends at the first lot with the number; the price is not compared here, unlike when a
    // position is reversed.
    return run.commit();
  }
  // No lot with the position's number is not a failure either.
  return true;
}

std::optional<std::string> signChangeRefusal(const DocumentPosition& before, const DocumentPosition& after) {
  // Zero sides with the positive quantities: 5 to 0 is accepted, while -5 to 0 and 5 to -5 are
  // refused.
  if ((before.quantity < 0) == (after.quantity < 0)) return std::nullopt;
  return polish("Zmiana rozchodu na przychód lub odwrotnie !!;Aktualizacja niemożliwa !!;"
                "Spróbuj skasować dokument i dopisać nowy");
}

// The edit loop drops an update for which this is false. A field the form lets the user change
// must therefore be listed here, or an edit of that field alone is not written.
bool headerChanged(const DocumentHeader& a, const DocumentHeader& b) {
  return a.contractor != b.contractor || a.counterAccount != b.counterAccount ||
         a.classFourAccount != b.classFourAccount || a.order != b.order || a.operationKind != b.operationKind ||
         a.date != b.date || a.remarks != b.remarks || a.invoice != b.invoice || a.workOrder != b.workOrder ||
         a.invoiceValue != b.invoiceValue;
}

// Quantities and prices are compared exactly, without the tolerance used for matching lots, so
// even the smallest edit counts as a change. As with the header, a field left out of this list
// would not by itself cause a write.
bool positionChanged(const DocumentPosition& a, const DocumentPosition& b) {
  return a.position != b.position || a.composite != b.composite || a.materialAccount != b.materialAccount ||
         a.index != b.index || a.quantity != b.quantity || a.price != b.price || a.salePrice != b.salePrice ||
         a.technicalCode != b.technicalCode || a.remark != b.remark || a.operationKind != b.operationKind ||
         a.counterAccount != b.counterAccount || a.classFourAccount != b.classFourAccount ||
         a.location != b.location || a.serial != b.serial || a.batch != b.batch || a.validUntil != b.validUntil ||
         a.orderInfo != b.orderInfo;
}

}  // namespace gm::documents
