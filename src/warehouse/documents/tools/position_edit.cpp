/*
 * Opens the approval tables for one change, locks positions through them and writes what was
 * staged through the change journal. Callers check valid() first, because without settings no
 * tables exist and the other methods dereference them.
 */
#include "warehouse/documents/tools/position_edit.h"

#include "library/catalogue/change_set.h"
#include "platform/table/table_error.h"
#include "warehouse/documents/approval_settings.h"

namespace gm::documents {

PositionEdit::PositionEdit(DocumentSet set) : set_(set) {
  if (const std::optional<ApprovalSettings> settings = approvalSettingsFromSession())
    tables_ = std::make_unique<ApprovalTables>(*settings);
}

PositionEdit::~PositionEdit() {
  if (tables_) tables_->releaseLocks();
}

// The copy handed out is the one lock() returned, not the one listed before locking, so callers
// change the locked record.
std::vector<catalogue::Held<DocumentPosition>> PositionEdit::lockAvailable(const DocumentKey& document) {
  std::vector<catalogue::Held<DocumentPosition>> locked;
  for (const auto& held : tables_->positionsOf(set_, document))
    if (std::optional<DocumentPosition> position = positions().lock(held.recno, false))
      locked.push_back({held.recno, *position});
  return locked;
}

bool PositionEdit::commit() {
  try {
    if (catalogue::commitChanges(tables_->changes(), tables_->journal()) != catalogue::CommitOutcome::Written) {
      tables_->journal().abandon();
      return false;
    }
  } catch (const xbase::RuntimeError&) {
    return false;
  }
  return true;
}

}  // namespace gm::documents
