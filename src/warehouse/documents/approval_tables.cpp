/*
 * Opens the tables of an approval run and offers lookups by document key over them. The
 * constructor opens both document sets and the card store, then builds the ledger and the journal
 * on the store; valid() tells whether all of it succeeded. After that a unit of work reads and
 * changes records through the table changes, hands changes() to its commit and ends with
 * releaseLocks().
 */
#include "warehouse/documents/approval_tables.h"

namespace gm::documents {
namespace {

constexpr int kByKeyAndPosition = 1;
constexpr std::size_t kHeaderIdentity = 7;    // the document key
constexpr std::size_t kPositionIdentity = 8;  // the key and the position number

}  // namespace

// Each object is built on the one before it, so the order matters. If either table cannot be
// opened all four optionals stay empty, which is why the caller tests just headerChanges.
ApprovalTables::Set::Set(int headers, int positions) : headersUse(headers, ""), positionsUse(positions, "") {
  if (!headersUse || !positionsUse) return;
  headerRecords.emplace(*headersUse);
  positionRecords.emplace(*positionsUse);
  headerChanges.emplace(*headerRecords, headers, kHeaderIdentity);
  positionChanges.emplace(*positionRecords, positions, kPositionIdentity);
}

ApprovalTables::ApprovalTables(const ApprovalSettings& settings) {
  const SetTables working = tablesOf(DocumentSet::Working), approved = tablesOf(DocumentSet::Approved);
  working_ = std::make_unique<Set>(working.headers, working.positions);
  approved_ = std::make_unique<Set>(approved.headers, approved.positions);
  // Shop lots ask the card store for lots even when the valuation method is a different one.
  const bool lots = settings.posting.rules.valuation == cards::Valuation::Lots || settings.shopLots;
  cards_ = std::make_unique<cards::CardStore>(lots);
  // Leaves the failure letter at its initial "O", with ledger and journal still null; their
  // accessors may be used only once valid() is true.
  if (!working_->headerChanges || !approved_->headerChanges || !cards_->valid()) return;
  ledger_ = std::make_unique<cards::CardLedger>(*cards_, settings.posting);
  journal_ = std::make_unique<catalogue::ChangeJournal>(cards_->journalDirectory());
  if (!journal_->valid()) {
    failure_ = 'Z';
    return;
  }
  valid_ = true;
}

catalogue::TableChanges<DocumentHeader>& ApprovalTables::headers(DocumentSet which) {
  return *set(which).headerChanges;
}

catalogue::TableChanges<DocumentPosition>& ApprovalTables::positions(DocumentSet which) {
  return *set(which).positionChanges;
}

// The four lookups share one order and one test, the equality of the whole key text, so they agree
// on which records belong to a document.
std::optional<catalogue::Held<DocumentHeader>> ApprovalTables::findHeader(DocumentSet which, const DocumentKey& key) {
  const std::string text = key.text();
  return headers(which).seek(kByKeyAndPosition, text, [&](const DocumentHeader& h) { return h.key.text() == text; });
}

std::vector<catalogue::Held<DocumentPosition>> ApprovalTables::positionsOf(DocumentSet which, const DocumentKey& key) {
  const std::string text = key.text();
  return positions(which).every(kByKeyAndPosition, text,
                                [&](const DocumentPosition& p) { return p.key.text() == text; });
}

std::optional<std::uint32_t> ApprovalTables::headerRecno(DocumentSet which, const DocumentKey& key) {
  const std::string text = key.text();
  return headers(which).seekNumber(kByKeyAndPosition, text,
                                   [&](const DocumentHeader& h) { return h.key.text() == text; });
}

bool ApprovalTables::hasPositions(DocumentSet which, const DocumentKey& key) {
  const std::string text = key.text();
  return positions(which).contains(kByKeyAndPosition, text,
                                   [&](const DocumentPosition& p) { return p.key.text() == text; });
}

// The pointers lead into this object and the card store, and must not outlive them. Needs valid(),
// since the optionals are dereferenced unchecked.
std::vector<catalogue::TableChangesBase*> ApprovalTables::changes() {
  std::vector<catalogue::TableChangesBase*> tables = cards_->changes();
  for (Set* s : {working_.get(), approved_.get()}) {
    tables.push_back(&*s->headerChanges);
    tables.push_back(&*s->positionChanges);
  }
  return tables;
}

// Covers the card tables and the same four document tables as changes(); a table added to one
// belongs in the other, or its locks would outlast the unit.
void ApprovalTables::releaseLocks() {
  cards_->releaseLocks();
  for (Set* s : {working_.get(), approved_.get()}) {
    s->headerChanges->releaseLocks();
    s->positionChanges->releaseLocks();
  }
}

}  // namespace gm::documents
