// One unit of work of the card tools outside approval - a reservation
// written with its stock card's REZIN, a lot written with its card's and
// product's re-summed stock, a recount - on a CardStore and the other
// tables the caller opens through it (table()), committed through the change journal of the stock cards'
// directory (catalogue/change_journal.h): every record is locked and read
// before it is changed, nothing is written before commit(), and a process
// killed during the writes leaves a journal entry that the next unit on the
// directory finishes, so the records never disagree.
//
// Locks are released when the unit ends, committed or not. Acts on the
// current context's work areas and gives the caller's area back; one
// thread.
#pragma once

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/change_journal.h"
#include "library/catalogue/table_changes.h"
#include "platform/table/area_scope.h"
#include "warehouse/cards/card_store.h"

namespace gm::cards {

class CardUnit {
 public:
  explicit CardUnit(bool withLots);
  ~CardUnit();
  CardUnit(const CardUnit&) = delete;
  CardUnit& operator=(const CardUnit&) = delete;

  // Whether the tables are open and a journal slot is had.
  bool valid() const { return journal_ != nullptr; }
  CardStore& store() { return store_; }

  // The changes of another catalogue table, opened shared for the unit
  // (once per table); nullptr when it cannot be opened.
  template <class Record>
  catalogue::TableChanges<Record>* table(int catalogueNumber) {
    auto more = std::make_unique<MoreTable<Record>>(catalogueNumber);
    if (!more->use) return nullptr;
    catalogue::TableChanges<Record>* changes = more->changes.get();
    more_.push_back(std::move(more));
    return changes;
  }

  // Writes every change of the unit; false when nothing was written (an
  // ended process's entry was waiting and is finished first, or the
  // journal could not keep the entry) or when the writes stay pending for
  // the next unit.
  bool commit();

 private:
  struct MoreTableBase {
    virtual ~MoreTableBase() = default;
    virtual catalogue::TableChangesBase& base() = 0;
  };
  template <class Record>
  struct MoreTable final : MoreTableBase {
    explicit MoreTable(int number) : use(number, "") {
      if (!use) return;
      records = std::make_unique<catalogue::TableRecords<Record>>(*use);
      changes = std::make_unique<catalogue::TableChanges<Record>>(*records, number);
    }
    catalogue::TableChangesBase& base() override { return *changes; }
    catalogue::TableUse use;
    std::unique_ptr<catalogue::TableRecords<Record>> records;
    std::unique_ptr<catalogue::TableChanges<Record>> changes;
  };
  std::vector<catalogue::TableChangesBase*> allChanges();
  void releaseLocks();

  table::SavedAreaState areas_;
  CardStore store_;
  std::unique_ptr<catalogue::ChangeJournal> journal_;
  std::vector<std::unique_ptr<MoreTableBase>> more_;
};

// Finishes the units that ended processes left pending in the change
// journal of the stock cards' directory - a stocktaking or repricing run
// killed in the middle of a batch of cards - so that a register or report
// opened next reads every card whole. False when the tables or the journal
// cannot be had, or an entry could not be finished now.
bool finishStoppedUnits();

}  // namespace gm::cards
