// The three stocktaking tables of a run - the list of stocktakings, the
// count rows and the per-lot count rows - opened through the catalogue
// (created when missing) and closed again at the end when opened here,
// each with its field map and the changes of the unit under way.
//
// The selection and the close open them exclusively, so that no other
// user selects, counts or closes while they run; the postings of other
// users are kept off the cards by the cards' own stocktaking mark.
// Acts on the current context's work areas; one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_changes.h"
#include "library/catalogue/table_records.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

class StocktakingTables {
 public:
  explicit StocktakingTables(bool exclusive);
  StocktakingTables(const StocktakingTables&) = delete;
  StocktakingTables& operator=(const StocktakingTables&) = delete;

  bool valid() const { return valid_; }

  catalogue::TableChanges<CountRow>& rows() { return *rows_; }
  catalogue::TableChanges<LotCountRow>& lotRows() { return *lotRows_; }
  catalogue::TableRecords<NumberEntry>& list() { return *list_; }

  // The stocktaking's entry in the list.
  std::optional<catalogue::Held<NumberEntry>> entry(const std::string& number);
  // The count rows of the stocktaking (and the warehouse, when given), in key order.
  std::vector<catalogue::Held<CountRow>> rowsOf(const std::string& number, const std::string& warehouse = {});
  // The per-lot rows of a card in the stocktaking.
  std::vector<catalogue::Held<LotCountRow>> lotRowsOf(const CountRow& row);
  // Drops the stocktaking's entry from the list when no count row of it is left.
  void dropEntryWhenEmpty(const std::string& number);

  std::vector<catalogue::TableChangesBase*> changes() { return {&*rows_, &*lotRows_}; }
  void releaseLocks();

 private:
  void convertOlderForm(bool rowsExisted, bool listExisted);

  bool rowsExisted_, listExisted_;  // before this opening
  catalogue::TableUse rowsUse_, lotRowsUse_, listUse_;
  std::optional<catalogue::TableRecords<CountRow>> rowRecords_;
  std::optional<catalogue::TableRecords<LotCountRow>> lotRecords_;
  std::optional<catalogue::TableRecords<NumberEntry>> list_;
  std::optional<catalogue::TableChanges<CountRow>> rows_;
  std::optional<catalogue::TableChanges<LotCountRow>> lotRows_;
  bool valid_ = false;
};

}  // namespace gm::stocktaking
