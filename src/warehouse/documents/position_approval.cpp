/*
 * Approves one working position as a single unit of work. approvePosition makes a fresh attempt
 * object for each try, and its run() either gives a result or asks for another try by returning
 * none. The attempt's methods share the position values, in which the checks collect their error
 * letters, and the tables, through which the changes are made. The unit ends exactly once: as
 * written after the commit, otherwise as not written, at the latest in the destructor.
 */
#include "warehouse/documents/position_approval.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "library/catalogue/change_set.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/approval_checks.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/position_posting.h"
#include "warehouse/documents/service_parts_update.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;

// Restarts after finishing others' entries, before giving up with "Z".
constexpr int kAttempts = 50;
// The pause while another process finishes its entries; 50 attempts of 20 ms make about one second
// of pauses at most.
constexpr std::chrono::milliseconds kBackOff{20};

// One attempt at a position: its unit of work ends with the attempt.
class PositionAttempt {
 public:
  PositionAttempt(ApprovalContext& run, std::uint32_t recno) : run_(run), t_(run.tables), recno_(recno) {}
  // Covers the exits that did not end the unit themselves, so that a failed attempt lets its locks
  // go.
  ~PositionAttempt() { endUnit(false); }
  PositionAttempt(const PositionAttempt&) = delete;
  PositionAttempt& operator=(const PositionAttempt&) = delete;

  // None: start again.
  std::optional<PositionResult> run();

 private:
  // A second call does nothing, so the destructor cannot turn a written unit into an unwritten
  // one. The locks go last, after the ledger and the changed rows are closed.
  void endUnit(bool written) {
    if (ended_) return;
    ended_ = true;
    t_.ledger().endUnit(written);
    t_.changeRows().end(written);
    t_.releaseLocks();
  }

  PositionResult failed(PositionValues* v, std::string text = {});
  bool checks(PositionValues& v);
  bool otherSides(PositionValues& v, std::string& receivingNumber);
  std::optional<std::string> receivingNumber(PositionValues& v);
  int removeFromWorkingSet(PositionValues& v);
  void dropEmptyLots(const PositionValues& v);
  void showProgress(const PositionValues& v);

  ApprovalContext& run_;
  ApprovalTables& t_;
  std::uint32_t recno_;
  bool ended_ = false;
  PositionResult result_;
  const DocumentPosition* locked_ = nullptr;  // the position as read under its lock (held by the unit)
};

// Fills the result from the first letter collected in `v`, and takes that letter's text unless one
// is given. A null `v` leaves the result without a letter and the record untouched.
PositionResult PositionAttempt::failed(PositionValues* v, std::string text) {
  result_.outcome = PositionOutcome::Failed;
  if (v) {
    result_.letter = v->letters.first();
    if (text.empty()) text = letterText(std::string(1, result_.letter));
    // Without the position's lock the letter is only reported. With it, the record is written back
    // as it was read under the lock, changed only in its letter. The write goes through records(),
    // as in receivingNumber, so that the letter outlives a unit that ends as not written.
    if (result_.letter != '\0' && locked_) {
      DocumentPosition marked = *locked_;
      marked.errorLetter.assign(1, result_.letter);
      t_.positions(DocumentSet::Working).records().write(recno_, marked);
    }
  }
  result_.failure = std::move(text);
  return result_;
}

void PositionAttempt::showProgress(const PositionValues& v) {
  const DocumentKey& k = v.position.key;
  run_.port.showPosition(polish("Dokument: ") + k.kind + k.number + "       " + k.unit + k.warehouse + "     " +
                             k.counterUnit + k.counterWarehouse,
                         polish("Pozycja : ") + v.position.position + polish("    Indeks:   ") + v.position.index);
}

// CEN_0_P, ST_KONMC, SPR_CENK, then the cards (DOSPR).
bool PositionAttempt::checks(PositionValues& v) {
  // The zero price result is kept apart because it decides the fallback letter: 'F' for it, 'C'
  // for the other two. A letter already added by the check itself stands.
  const bool zeroPriceFailed = !zeroPriceCheck(run_, v);
  if (zeroPriceFailed || !monthEndCheck(run_, v) || !cardPriceChoice(run_, v)) {
    if (v.letters.empty()) v.letters.add(zeroPriceFailed ? 'F' : 'C');
    return false;
  }
  if (!run_.settings.stockCardsKept) {
    v.letters.add('O');
    return false;
  }
  return cardChecks(run_, v, positionSide(v));
}

// The number of a transfer's receiving side: the working header's, or one
// drawn and kept there at once (outside the unit), so that a later run
// uses the same number.
std::optional<std::string> PositionAttempt::receivingNumber(PositionValues& v) {
  if (!trimmed(v.header.otherSideNumber).empty()) return v.header.otherSideNumber;
  const DocumentKey& k = v.position.key;
  // An empty counter unit is drawn for as "M". A failed draw gives none, which otherSides turns
  // into 'Z'.
  const std::string drawn = drawNumber({k.counterUnit.empty() ? "M" : k.counterUnit, k.counterWarehouse, "MM", '+'});
  if (drawn == kNoNumber) return std::nullopt;
  v.header.otherSideNumber = drawn;
  auto& headers = t_.headers(DocumentSet::Working);
  // The header is read again before writing, so that only the number differs from the stored
  // record.
  DocumentHeader stored = headers.read(v.headerRecno);
  stored.otherSideNumber = drawn;
  headers.records().write(v.headerRecno, stored);
  headers.update(v.headerRecno, stored);
  return drawn;
}

// A repricing's new index and a transfer's receiving warehouse.
bool PositionAttempt::otherSides(PositionValues& v, std::string& number) {
  if (v.repricing()) {
    // The new index takes the goods in at the sale price: 4 pieces at 2.50 are checked as a value
    // of 10.00. When cardChecks fails no letter is added here.
    const double value = xbase::xround(v.position.quantity * v.position.salePrice, run_.roundings().value);
    if (!cardChecks(run_, v, {v.warehouse, v.newIndex(t_.cards().products().records().width("SWW")), v.position.salePrice, value, 1, true})) return false;
    v.direction = 1;
  }
  if (v.twoSidedTransfer()) {
    if (!cardChecks(run_, v, {v.position.key.counterWarehouse, v.index, v.position.price, v.value, 1, true}))
      return false;
    // The number is drawn only after the receiving card has passed, so a card that fails does not
    // use one up.
    const std::optional<std::string> drawn = receivingNumber(v);
    if (!drawn) {
      v.letters.add('Z');
      return false;
    }
    number = *drawn;
  }
  return true;
}

// Under lot valuation the card's empty lots go, keeping at least one.
void PositionAttempt::dropEmptyLots(const PositionValues& v) {
  if (run_.valuation() != cards::Valuation::Lots) return;
  cards::CardStore& store = t_.cards();
  const auto& lots = store.lotsOf(v.warehouse, v.index, cards::CardStore::LotFields::Amounts);
  // tolerantEqual(stock, 0) with the zero's side taken once; a stock of
  // a whole unit or more (short of the widths it reads as 0 from) is
  // never taken for zero.
  const int decimals = run_.roundings().quantity;
  const double zero = xbase::tolerantValue(0, decimals);
  // Record numbers are gathered first, so that nothing is removed while the lots are walked.
  std::vector<std::uint32_t> empty;
  for (const auto& lot : lots) {
    const double stock = std::fabs(lot.record.stock);
    if (stock >= 1 && stock < 1e15) continue;
    if (xbase::tolerantValue(lot.record.stock, decimals) == zero) empty.push_back(lot.recno);
  }
  // When all lots are empty the last in the list stays: of three empty lots the first two go. The
  // second condition keeps pop_back off an empty list.
  if (empty.size() == lots.size() && !empty.empty()) empty.pop_back();
  // A lot that cannot be locked is left in place and does not fail the position.
  for (std::uint32_t recno : empty)
    if (store.lots().lock(recno, false)) store.lots().remove(recno);
}

// DODELE: the position and, with its last position, the header; 1 when the
// document counts as approved.
int PositionAttempt::removeFromWorkingSet(PositionValues& v) {
  // The position goes first, so that hasPositions below answers for the remaining ones.
  t_.positions(DocumentSet::Working).remove(recno_);
  dropEmptyLots(v);
  if (t_.hasPositions(DocumentSet::Working, v.position.key)) return 0;
  t_.headers(DocumentSet::Working).remove(v.headerRecno);
  // A transfer counts only with a blank sign: the last position of a WZ gives 1, that of an MM
  // signed '+' gives 0.
  return v.kind != DocumentKind::MM || v.sign() == ' ' ? 1 : 0;
}

// Reads the position without a lock to find its header, then locks the header before the position.
// The values that are checked and posted come from the two locked records, not from the first
// read.
std::optional<PositionResult> PositionAttempt::run() {
  auto& positions = t_.positions(DocumentSet::Working);
  const DocumentPosition seen = positions.read(recno_);
  if (positions.records().table().deleted() || trimmed(seen.key.number).empty()) {
    result_.outcome = PositionOutcome::Gone;
    return result_;
  }
  // Filled before the first possible failure, so that a refused position can still be named in the
  // result.
  result_.key = seen.key;
  result_.position = seen.position;
  result_.index = seen.index;

  const std::optional<std::uint32_t> header = t_.headerRecno(DocumentSet::Working, seen.key);
  if (!header) {
    run_.notice(polish(" Brak nagłówka dokumentu !"));
    PositionValues v;
    v.letters.add('E');
    return failed(&v);
  }
  const DocumentHeader* lockedHeader = t_.headers(DocumentSet::Working).lockRef(*header);
  PositionValues v;
  if (!lockedHeader) {
    v.letters.add('Z');
    return failed(&v);
  }
  const DateCheck check{seen.date, DateCheckStage::Approval, seen.key.warehouse, std::nullopt};
  if (const auto message = dateRefusal(check, run_.dates.of(seen.key.warehouse))) {
    run_.notice(*message);
    // No values are passed, so the refusal has a text but no letter and nothing is written to the
    // position.
    return failed(nullptr, polish(kWrongDate));
  }
  locked_ = positions.lockRef(recno_);
  if (!locked_) {
    // A position deleted before its lock was had is Gone, not a failure.
    if (positions.records().table().deleted()) {
      result_.outcome = PositionOutcome::Gone;
      return result_;
    }
    v.letters.add('Z');
    return failed(&v);
  }
  // This replaces the whole of `v`, so the record numbers must be set after it.
  v = positionValues(*lockedHeader, *locked_, run_.roundings().value);
  v.headerRecno = *header;
  v.positionRecno = recno_;
  showProgress(v);

  std::string number;
  if (!checks(v) || !otherSides(v, number)) return failed(&v);
  PositionPosting posting(run_, v, number);
  if (!posting.post()) return failed(&v);
  // The removal belongs to the same unit as the posting and must come before the commit.
  const int documents = removeFromWorkingSet(v);

  // Entries left by others come before this unit's commit. The unit is ended first in both cases,
  // so its locks are not held while entries are finished or during the pause, and the next attempt
  // reads everything anew.
  switch (t_.journal().othersWaiting()) {
    case catalogue::ChangeJournal::Others::None: break;
    case catalogue::ChangeJournal::Others::Ended:
      endUnit(false);
      t_.journal().finishEnded();
      return std::nullopt;
    case catalogue::ChangeJournal::Others::BeingFinished:
      endUnit(false);
      std::this_thread::sleep_for(kBackOff);
      return std::nullopt;
  }
  if (catalogue::commitChanges(t_.changes(), t_.journal()) != catalogue::CommitOutcome::Written) {
    // The entry stays for the next run; letting the slot go first makes
    // it an entry of an ended owner before the records are let go.
    t_.journal().abandon();
    // The unit is not marked as written; the destructor ends it after the journal slot has been
    // let go.
    result_.outcome = PositionOutcome::Stopped;
    result_.letter = 'Z';
    result_.failure = letterText("Z");
    return result_;
  }
  // Taken just before the unit ends and compared afterwards: 7 and then 9 gives 2 new cards.
  const int madeBefore = t_.ledger().productsCreated();
  endUnit(true);
  // Runs after the commit and the release of the locks, so only for a position that is really
  // approved.
  serviceTransferApproved(v);
  result_.outcome = PositionOutcome::Approved;
  result_.written = posting.written();
  result_.documents = documents;
  result_.newCards = t_.ledger().productsCreated() - madeBefore;
  if (v.twoSidedTransfer()) result_.receivingNumber = number;
  if (v.kind == DocumentKind::IW) run_.dates.stocktakingApproved(v.warehouse, v.position.date);
  return result_;
}

}  // namespace

PositionResult approvePosition(ApprovalContext& run, std::uint32_t positionRecno) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PositionAttempt position(run, positionRecno);
    if (std::optional<PositionResult> result = position.run()) return *result;
  }
  // Reached when no attempt came to a result; the letter is reported but not written to the
  // position.
  PositionResult busy;
  busy.letter = 'Z';
  busy.failure = letterText("Z");
  return busy;
}

}  // namespace gm::documents
