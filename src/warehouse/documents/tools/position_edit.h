// A change of the positions of one document as one unit of work: the
// tables of the set opened (through the approval tables and their change
// journal), the positions locked before any is changed, the changes staged
// and written together - so a failed write leaves every position as it
// was. A position held by another workstation is left out of the change.
//
// Acts on the current context's tables; one thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "library/catalogue/table_changes.h"
#include "warehouse/documents/approval_tables.h"
#include "warehouse/documents/document_sets.h"

namespace gm::documents {

class PositionEdit {
 public:
  explicit PositionEdit(DocumentSet set);
  ~PositionEdit();
  PositionEdit(const PositionEdit&) = delete;
  PositionEdit& operator=(const PositionEdit&) = delete;

  bool valid() const { return tables_ && tables_->valid(); }
  // The positions of the document in position order that could be locked;
  // one held by another workstation is skipped.
  std::vector<catalogue::Held<DocumentPosition>> lockAvailable(const DocumentKey& document);
  catalogue::TableChanges<DocumentPosition>& positions() { return tables_->positions(set_); }
  ApprovalTables& tables() { return *tables_; }
  // Writes the staged changes; false when they could not be written (none
  // is then kept).
  bool commit();

 private:
  DocumentSet set_;
  std::unique_ptr<ApprovalTables> tables_;
};

}  // namespace gm::documents
