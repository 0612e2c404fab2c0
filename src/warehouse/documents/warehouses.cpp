/*
 * Finds warehouses by number and unit letter, and decides whether the session user may work in
 * one. Searches run with the table's filter lifted by a scope guard; the filter is then evaluated
 * separately on the record found. The rights check builds on that search but goes by the user
 * list, not by the filter's verdict.
 */
#include "warehouse/documents/warehouses.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/xbase/expression.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::trimmed;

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

// Blanks are put round both the list and the number so that only whole numbers match: in "12 7"
// user 7 is found, but user 1 is not, since " 1 " does not occur in " 12 7 ".
bool namesUser(std::string_view users, std::string_view number) {
  const std::string list = std::string(" ").append(users).append(" ");
  return list.find(std::string(" ").append(trimmed(number)).append(" ")) != std::string::npos;
}

}  // namespace

// Drops the unit letter; an empty code is passed on as it is, because substr(1) on it would throw.
std::string warehouseNumberOf(std::string_view code) { return cards::warehouseCode(code.empty() ? code : code.substr(1)); }

std::optional<FoundWarehouse> findWarehouse(std::string_view number, std::string_view unit) {
  catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return std::nullopt;
  // Guards end in reverse order: the filter returns first, then the position, and only then is the
  // table released.
  const cards::KeptPosition kept(*use);
  const FilterOff off(*use);
  if (!cards::seekWarehouse(*use, number, unit)) return std::nullopt;
  // The record and its number are read from where the seek left the table, so nothing may move it
  // in between.
  FoundWarehouse found{catalogue::RecordMap<WarehouseRecord>(use->layout()).read(*use), use->recno(), true};
  if (!off.filter().empty()) found.admitted = use->evaluate(*xbase::compile(off.filter())).logicalOr(false);
  return found;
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
  catalogue::TableRecords<WarehouseRecord> rows(*use);
  // Goes by record number rather than by an order, so the earliest record marked default wins.
  for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
    const WarehouseRecord record = rows.read(recno);
    // deleted() speaks of the current record, so it is asked after the read that moves there.
    if (!use->deleted() && record.isDefault && record.code.starts_with("M")) return warehouseNumberOf(record.code);
  }
  return {};
}

bool addWarehouse(std::string_view number, std::string_view name) {
  catalogue::TableUse use(kWarehousesTable, "");
  if (!use) return false;
  catalogue::TableRecords<WarehouseRecord> rows(*use);
  WarehouseRecord added;
  added.code = cards::warehouseKey(number);
  added.name = name;
  const auto recno = rows.append(added);
  if (!recno) return false;
  use->commit();
  use->unlockRecord(*recno);
  return true;
}

// Level 2 passes without a look at the table, even for a warehouse that does not exist. For others
// the warehouse must be found first; an empty argument finds none and is refused.
bool userMayUseWarehouse(std::string_view unitAndNumber, bool tell) {
  const session::UserSession& session = session::UserSession::current();
  if (session.right(2)) return true;
  const std::optional<FoundWarehouse> warehouse =
      unitAndNumber.empty() ? std::nullopt : findWarehouse(unitAndNumber.substr(1), unitAndNumber.substr(0, 1));
  bool admitted = false;
  if (warehouse) {
    catalogue::TableUse table(kWarehousesTable, "");
    // A layout with no UZYT field admits anyone once the warehouse is found; with the field, the
    // user's number must be in the list.
    admitted = table && (table->layout().find("UZYT") < 0 || namesUser(warehouse->record.users, session.user.number));
  }
  if (!admitted && tell) catalogue::ask(catalogue::polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return admitted;
}

}  // namespace gm::documents
