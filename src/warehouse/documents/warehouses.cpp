#include "warehouse/documents/warehouses.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {
namespace {

bool namesUser(std::string_view users, std::string_view number) {
  const std::string list = std::string(" ").append(users).append(" ");
  return list.find(std::string(" ").append(catalogue::trimmed(number)).append(" ")) != std::string::npos;
}

}  // namespace

std::string warehouseNumberOf(std::string_view code) {
  const std::string number = code.empty() ? std::string() : catalogue::trimmed(code.substr(1));
  return number.size() >= kWarehouseWidth ? number : std::string(kWarehouseWidth - number.size(), ' ') + number;
}

std::optional<WarehouseRecord> findWarehouse(std::string_view unit, std::string_view number) {
  catalogue::TableUse table(kWarehousesTable, "");
  if (!table) return std::nullopt;
  catalogue::TableRecords<WarehouseRecord> records(*table);
  const std::string wanted = catalogue::trimmed(number);
  for (std::uint32_t recno = 1; recno <= table->recordCount(); ++recno) {
    const WarehouseRecord record = records.read(recno);
    if (table->deleted() || record.code.empty() || record.code.compare(0, unit.size(), unit) != 0) continue;
    if (catalogue::trimmed(std::string_view(record.code).substr(1)) == wanted) return record;
  }
  return std::nullopt;
}

bool userMayUseWarehouse(std::string_view unitAndNumber, bool tell) {
  const session::UserSession& session = session::UserSession::current();
  if (session.right(2)) return true;
  const std::optional<WarehouseRecord> warehouse =
      unitAndNumber.empty() ? std::nullopt : findWarehouse(unitAndNumber.substr(0, 1), unitAndNumber.substr(1));
  bool admitted = false;
  if (warehouse) {
    catalogue::TableUse table(kWarehousesTable, "");
    admitted = table && table->layout().find("UZYT") >= 0 && namesUser(warehouse->users, session.user.number);
  }
  if (!admitted && tell) catalogue::ask(catalogue::polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return admitted;
}

}  // namespace gm::documents
