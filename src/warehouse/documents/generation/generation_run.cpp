/*
 * Stages the new header, its positions and the stock card reservations in the change set of one
 * ApprovalTables, then commits them together through the journal. Work left by others is dealt
 * with first, so that the search for the target key and the source sees finished data. Each built
 * position passes through the reservation step before it is appended. The outcome stands at
 * Refused until the commit decides between Written and Pending.
 */
#include "warehouse/documents/generation/generation_run.h"

#include <optional>

#include "library/catalogue/change_set.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/table_error.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/reservation_rules.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;

// Gives "WZ-15" for kind WZ, sign "-" and number 15. The sign is not trimmed, so a two-sided
// transfer reads "MM 15".
std::string documentText(const DocumentKey& key) {
  return catalogue::trimmed(key.kind) + key.sign + catalogue::trimmed(key.number);
}

// The result is left at its default, which is Refused.
GenerationOutcome refused(const char* utf8) {
  GenerationOutcome outcome;
  outcome.message = polish(utf8);
  return outcome;
}

// Keeps references to the request and the settings, so both must outlive the object;
// generateDocument holds them for the whole run.
class Generation {
 public:
  Generation(const GenerationRequest& request, const ApprovalSettings& settings)
      : request_(request), settings_(settings), tables_(settings) {}
  // Locks taken on stock cards are released on every way out, an exception included. Tables that
  // are not valid are left alone.
  ~Generation() {
    if (tables_.valid()) tables_.releaseLocks();
  }

  GenerationOutcome run();

 private:
  bool finishOthers();

  const GenerationRequest& request_;
  const ApprovalSettings& settings_;
  ApprovalTables tables_;
  GenerationOutcome outcome_;
};

// A unit an ended process left in the journal is finished before this one
// reads what it would have written.
bool Generation::finishOthers() {
  switch (tables_.journal().othersWaiting()) {
    case catalogue::ChangeJournal::Others::None: return true;
    case catalogue::ChangeJournal::Others::Ended: return tables_.journal().finishEnded();
    // Another process is at work on the journal, so this run is refused rather than made to wait.
    case catalogue::ChangeJournal::Others::BeingFinished: return false;
  }
  return false;
}

GenerationOutcome Generation::run() {
  // Validity is tested first because finishOthers already uses the journal of these tables.
  if (!tables_.valid() || !finishOthers()) return refused("Nie można wygenerować dokumentu");
  const DocumentKey& target = request_.target.key;
  if (tables_.findHeader(DocumentSet::Working, target) || tables_.findHeader(DocumentSet::Approved, target))
    return refused("Taki nr dokumentu już jest wprowadzony");
  const auto source = tables_.findHeader(request_.sourceSet, request_.source);
  if (!source) return refused("Nie można wygenerować dokumentu");

  // Only staged: the header reaches the table with the rest of the unit, in commitChanges.
  tables_.headers(DocumentSet::Working).append(generatedHeader(source->record, request_.target));
  std::optional<OperationKindEntry> targetDefault;
  // Looked up once for all positions, and only when the kinds differ, since generatedPosition
  // ignores it for equal kinds.
  if (target.kind != request_.source.kind) targetDefault = defaultOperationKind(target.kind, target.sign);
  const bool approved = request_.sourceSet == DocumentSet::Approved;
  for (const auto& held : tables_.positionsOf(request_.sourceSet, request_.source)) {
    DocumentPosition p = generatedPosition(held.record, approved, request_.target, request_.switches, targetDefault);
    p.lastUser = userNumber();
    // Must come before the append: it sets the reserving mark on `p`, and the appended record has
    // to carry it.
    if (reserveNewIssue(tables_, settings_, p)) ++outcome_.reserved;
    tables_.positions(DocumentSet::Working).append(p);
    ++outcome_.positions;
  }

  catalogue::ChangeJournal& journal = tables_.journal();
  journal.setWriteProbe(request_.writeProbe);
  try {
    if (catalogue::commitChanges(tables_.changes(), journal) != catalogue::CommitOutcome::Written) {
      // Letting the slot go first makes the entry an ended owner's, which
      // the next unit on the directory finishes.
      journal.abandon();
      outcome_.result = GenerationResult::Pending;
      outcome_.message = polish("Dokument wygenerowany częściowo;zapis zostanie dokończony przy następnym zapisie");
      return outcome_;
    }
  } catch (const xbase::RuntimeError&) {
    return refused("Nie można wygenerować dokumentu");
  }
  outcome_.result = GenerationResult::Written;
  outcome_.message = polish("Wygenerowano dokument: ") + documentText(target) +
                     polish(";na podstawie dokumentu: ") + documentText(request_.source);
  return outcome_;
}

}  // namespace

bool reserveNewIssue(ApprovalTables& tables, const ApprovalSettings& settings, DocumentPosition& position) {
  const std::optional<DocumentKind> kind = kindFromCode(position.key.kind);
  const ReservationSettings rules{switchOn("MKCREZ"), settings.reservationsOnDocuments, false};
  // A zero or negative quantity reserves nothing, so the reserved amount is never lowered here.
  if (!kind || !rules.reserveNewPositions || position.quantity <= 0) return false;
  // An empty sign is treated as a space, the sign of a two-sided document.
  const char sign = position.key.sign.empty() ? ' ' : position.key.sign[0];
  if (reservationField(*kind, sign, rules) != ReservationField::Issues) return false;
  cards::CardStore& store = tables.cards();
  const auto card = store.findStockCard(position.key.warehouse, position.index);
  if (!card) return false;
  std::optional<cards::StockCard> locked = store.stockCards().lock(card->recno, false);
  if (!locked) return false;
  // The quantity is added to the record returned by the lock, not to the one found before it,
  // which another user may have changed in between. With 3 already reserved, a position of 5 gives
  // 8.
  locked->reserved.issues += position.quantity;
  store.stockCards().update(card->recno, *locked);
  // Set last, so each earlier return leaves the position unmarked.
  position.reserving = "T";
  return true;
}

GenerationOutcome generateDocument(const GenerationRequest& request) {
  const std::optional<ApprovalSettings> settings = approvalSettingsFromSession();
  if (!settings) return refused("Nie można wygenerować dokumentu");
  // The settings are declared before this object and so destroyed after it, which its reference to
  // them needs.
  Generation generation(request, *settings);
  return generation.run();
}

}  // namespace gm::documents
