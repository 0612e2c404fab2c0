/*
 * Merges the like positions of one working document and reports the outcome. KONSPOZ checks that
 * the register shows a suitable document, consolidatePositions rules out partly approved ones and
 * repeats the attempt where needed, and consolidateOnce locks, plans and writes within one unit of
 * work. What may be merged is decided by the plan alone; here it is only carried out.
 */
#include "warehouse/documents/consolidation.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_changes.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/register_run.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/documents/consolidation_rules.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

std::string message(ConsolidationOutcome outcome) {
  switch (outcome) {
    case ConsolidationOutcome::Done: return polish("Konsolidacja wykonana");
    case ConsolidationOutcome::NothingToMerge: return polish("Brak pozycji do konsolidacji");
    case ConsolidationOutcome::NoPositions: return polish("Brak pozycji");
    case ConsolidationOutcome::ApprovedParts:
      return polish("Dokument ma zatwierdzone pozycje; Funkcja nie może być wykonana");
    case ConsolidationOutcome::NotLocked: return polish("Konsolidacja nie wykonała się poprawnie!");
  }
  return {};
}

// One attempt as one unit of work; none when a unit an ended process left
// had to be finished first (the positions are read again then).
std::optional<ConsolidationOutcome> consolidateOnce(const DocumentKey& key) {
  cards::CardUnit unit(false);
  catalogue::TableChanges<DocumentPosition>* changes =
      unit.valid() ? unit.table<DocumentPosition>(tablesOf(DocumentSet::Working).positions) : nullptr;
  if (changes == nullptr) return ConsolidationOutcome::NotLocked;
  std::vector<StoredPosition> stored = documentPositions(changes->records().table(), key);
  if (stored.empty()) return ConsolidationOutcome::NoPositions;
  // The first reading was made without locks, so each position is replaced by its content as
  // locked, and the plan counts with quantities that can no longer change. One position that
  // cannot be locked ends the attempt before anything is written.
  for (StoredPosition& p : stored) {
    const std::optional<DocumentPosition> locked = changes->lock(p.recno, false);
    if (!locked) return ConsolidationOutcome::NotLocked;
    p.position = *locked;
  }
  const ConsolidationPlan plan = planConsolidation(stored, quantityDecimals());
  // Nothing is written in this case, so gaps in the numbering stay too.
  if (!plan.merges()) return ConsolidationOutcome::NothingToMerge;
  // For example, positions A 2, B 5 and A 3, alike in all else, become A 5 as number 1 and B 5 as
  // number 2; the record of the second A is removed.
  for (const ConsolidatedPosition& kept : plan.kept) {
    // The whole record is read again so that the fields not set below keep their values.
    DocumentPosition p = changes->read(kept.recno);
    p.position = positionNumber(kept.number);
    p.quantity = kept.quantity;
    p.weight = kept.weight;
    p.lastUser = userNumber();
    p.changed = xbase::today();
    changes->update(kept.recno, p);
  }
  for (const std::uint32_t recno : plan.removed) changes->remove(recno);
  if (unit.commit()) return ConsolidationOutcome::Done;
  // No outcome tells the caller to try again from the reading of the positions.
  return std::nullopt;
}

}  // namespace

ConsolidationOutcome consolidatePositions(const DocumentKey& key) {
  // The other side is relative to the set being browsed, so this finds approved parts only while
  // the working set is browsed, which KONSPOZ makes sure of first.
  if (keyExists(headerTable(SetSide::Other), keyUpToNumber(key))) return ConsolidationOutcome::ApprovedParts;
  constexpr int kAttempts = 3;
  // Only an attempt without an outcome is repeated; a refused lock is returned at once. After
  // three attempts the user gets the same message as for a lock.
  for (int attempt = 0; attempt < kAttempts; ++attempt)
    if (const std::optional<ConsolidationOutcome> outcome = consolidateOnce(key)) return *outcome;
  return ConsolidationOutcome::NotLocked;
}

void registerConsolidation(xbase::FunctionTable& table) {
  table.add("KONSPOZ", [](xbase::Args&) {
    // An empty register, a set other than the working one or a view of all kinds ends the call
    // without a message.
    table::Table* headers = headerTable(SetSide::Browsed);
    if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0 || browsedSet() != DocumentSet::Working ||
        allKindsShown())
      return Value(false);
    const ConsolidationOutcome outcome = consolidatePositions(currentRecord<DocumentHeader>(*headers).key);
    catalogue::ask(message(outcome), {});
    // Refreshed whatever the outcome, after the message is closed.
    if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
    return Value(outcome == ConsolidationOutcome::Done);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
