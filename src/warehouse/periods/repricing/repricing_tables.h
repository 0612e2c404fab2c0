// The repricing's tables of a run - its lines (PRZECENY) with the changes
// of the unit under way, and its number register (LISTPRZE) - opened
// through the catalogue (created when missing, the older form converted:
// stocktaking/older_tables.h), exclusively for the selection and the
// close, and closed again when opened here.
// Acts on the current context's work areas; one thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_changes.h"
#include "library/catalogue/table_records.h"
#include "warehouse/periods/repricing/repricing_records.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::repricing {

class RepricingTables {
 public:
  explicit RepricingTables(bool exclusive);
  RepricingTables(const RepricingTables&) = delete;
  RepricingTables& operator=(const RepricingTables&) = delete;

  bool valid() const { return valid_; }
  catalogue::TableChanges<RepricingLine>& lines() { return *lines_; }
  catalogue::TableRecords<stocktaking::NumberEntry>& list() { return *list_; }

  // The lines of the repricing (and warehouse, when given) in key order.
  std::vector<catalogue::Held<RepricingLine>> linesOf(const std::string& number, const std::string& warehouse = {});
  // Adds the number to the register unless it is there.
  void addEntry(const std::string& number, const std::string& description);
  // Drops the repricing's entry when no line of it is left.
  void dropEntryWhenEmpty(const std::string& number);

  std::vector<catalogue::TableChangesBase*> changes() { return {&*lines_}; }
  void releaseLocks() { lines_->releaseLocks(); }

 private:
  void convertOlderForm(bool linesExisted, bool listExisted);

  bool linesExisted_, listExisted_;  // before this opening
  catalogue::TableUse linesUse_, listUse_;
  std::optional<catalogue::TableRecords<RepricingLine>> lineRecords_;
  std::optional<catalogue::TableRecords<stocktaking::NumberEntry>> list_;
  std::optional<catalogue::TableChanges<RepricingLine>> lines_;
  bool valid_ = false;
};

}  // namespace gm::repricing
