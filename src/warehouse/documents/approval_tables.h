// The tables of an approval run: the working and approved headers and
// positions (catalogue 78, 79, 76, 77), the stock-card tables with the card
// ledger (the lots under lot valuation), and the change journal through
// which each position is posted as one unit of work. Opened through the
// catalogue unless open (a register has them open under DO/DOP and
// OB/OBP), closed again at the end when opened here.
//
// Reads of documents go through the unit's changes, so a position sees
// what the unit appended or removed before its commit. One thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/change_journal.h"
#include "library/catalogue/table_changes.h"
#include "warehouse/cards/card_ledger.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/change_rows.h"
#include "warehouse/documents/approval_settings.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::documents {

class ApprovalTables {
 public:
  explicit ApprovalTables(const ApprovalSettings& settings);
  ApprovalTables(const ApprovalTables&) = delete;
  ApprovalTables& operator=(const ApprovalTables&) = delete;

  bool valid() const { return valid_; }
  // Why not valid: "O" when a table could not be opened, "Z" when the
  // journal could not be had.
  char failureLetter() const { return failure_; }

  cards::CardStore& cards() { return *cards_; }
  cards::CardLedger& ledger() { return *ledger_; }
  catalogue::ChangeJournal& journal() { return *journal_; }
  // The change register's rows of the unit (written when it commits).
  ChangeRows& changeRows() { return changeRows_; }

  catalogue::TableChanges<DocumentHeader>& headers(DocumentSet set);
  catalogue::TableChanges<DocumentPosition>& positions(DocumentSet set);

  // The header of the key in the set, as the unit sees it.
  std::optional<catalogue::Held<DocumentHeader>> findHeader(DocumentSet set, const DocumentKey& key);
  // The record of that header as the unit sees it, and whether the set has
  // it (none is decoded).
  std::optional<std::uint32_t> headerRecno(DocumentSet set, const DocumentKey& key);
  bool hasHeader(DocumentSet set, const DocumentKey& key) { return headerRecno(set, key).has_value(); }
  // The positions of the document in the set, in position order.
  std::vector<catalogue::Held<DocumentPosition>> positionsOf(DocumentSet set, const DocumentKey& key);
  // Whether the document has a position in the set.
  bool hasPositions(DocumentSet set, const DocumentKey& key);

  // Every table of the unit, for its commit; the end of the unit.
  std::vector<catalogue::TableChangesBase*> changes();
  void releaseLocks();

 private:
  struct Set {
    Set(int headers, int positions);
    catalogue::TableUse headersUse, positionsUse;
    std::optional<catalogue::TableRecords<DocumentHeader>> headerRecords;
    std::optional<catalogue::TableRecords<DocumentPosition>> positionRecords;
    std::optional<catalogue::TableChanges<DocumentHeader>> headerChanges;
    std::optional<catalogue::TableChanges<DocumentPosition>> positionChanges;
  };
  Set& set(DocumentSet which) { return which == DocumentSet::Working ? *working_ : *approved_; }

  std::unique_ptr<Set> working_, approved_;
  std::unique_ptr<cards::CardStore> cards_;
  std::unique_ptr<cards::CardLedger> ledger_;
  std::unique_ptr<catalogue::ChangeJournal> journal_;
  ChangeRows changeRows_;
  bool valid_ = false;
  char failure_ = 'O';
};

}  // namespace gm::documents
