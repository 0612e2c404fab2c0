/*
 * Looks up and adds warehouses by the key "M" plus the trimmed number. Lookups lift the table's
 * filter, search in code order and let the scope guard put the filter back on every return. The
 * lifted filter's text is then evaluated on the record found to tell whether the user is admitted.
 */
#include "warehouse/documents/warehouse_register.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/expression.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

constexpr int kCodeOrder = 1;

// The filter of the table, taken off for the scope and put back after.
class FilterOff {
 public:
  explicit FilterOff(table::Table& table) : table_(table), filter_(table.filterText()) { table_.setFilter(""); }
  ~FilterOff() { table_.setFilter(filter_); }
  FilterOff(const FilterOff&) = delete;
  FilterOff& operator=(const FilterOff&) = delete;
  const std::string& filter() const { return filter_; }

 private:
  table::Table& table_;
  std::string filter_;
};

// KOD of a warehouse number: "M" and the number without its leading blanks
// (as the warehouse register and the access lists keep it).
std::string codeOf(std::string_view number) { return "M" + trimmed(number); }

}  // namespace

// Pads on the left only: with a width of 3, "1" becomes "  1", while a number already that long is
// returned uncut.
std::string warehouseNumber(std::string_view typed) {
  const std::string number = trimmed(typed);
  if (number.size() >= kWarehouseWidth) return number;
  return std::string(kWarehouseWidth - number.size(), ' ') + number;
}

std::optional<FoundWarehouse> findWarehouse(std::string_view number) {
  catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return std::nullopt;
  // Declared after `use`, so it is destroyed first and the filter is back before the table is
  // released.
  const FilterOff off(*use);
  catalogue::TableRecords<RegisteredWarehouse> rows(*use);
  // The key is padded to the full width of KOD so that the comparison below is between whole keys,
  // not a prefix.
  const std::string code = catalogue::padded(codeOf(number), rows.width("KOD"));
  const auto found = rows.seek(kCodeOrder, code);
  if (!found || found->record.code != code) return std::nullopt;
  FoundWarehouse result{found->record, true};
  // Evaluated while the table stands on the record found; a result that is not logical counts as
  // not admitted.
  if (!off.filter().empty()) result.admitted = use->evaluate(*xbase::compile(off.filter())).logicalOr(false);
  return result;
}

std::string warehouseName(std::string_view number) {
  if (!switchOn("MEMJO")) return {};
  const auto found = findWarehouse(number);
  return found ? catalogue::rightTrimmed(found->record.name) : std::string();
}

std::string defaultWarehouse() {
  catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return {};
  const FilterOff off(*use);
  catalogue::TableRecords<RegisteredWarehouse> rows(*use);
  // Walks the "M" keys in code order, so the lowest code wins if several are marked default.
  for (const auto& held : rows.every(kCodeOrder, "M"))
    if (held.record.isDefault) return warehouseNumber(held.record.code.substr(1));
  return {};
}

bool addWarehouse(std::string_view number, std::string_view name) {
  catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return false;
  catalogue::TableRecords<RegisteredWarehouse> rows(*use);
  const auto recno = rows.append({codeOf(number), std::string(name), false, false});
  if (!recno) return false;
  use->commit();
  // The lock is released only after the commit, so the new row is written before others can lock
  // it.
  use->unlockRecord(*recno);
  return true;
}

}  // namespace gm::documents
