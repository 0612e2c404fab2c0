#include "warehouse/documents/warehouses.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"

namespace gm::documents {
namespace {

constexpr int kByCode = 1;

bool namesUser(std::string_view users, std::string_view number) {
  const std::string list = std::string(" ").append(users).append(" ");
  return list.find(std::string(" ").append(catalogue::trimmed(number)).append(" ")) != std::string::npos;
}

}  // namespace

std::optional<WarehouseRecord> findWarehouse(std::string_view unitAndNumber) {
  catalogue::TableUse table(kWarehousesTable, "");
  if (!table) return std::nullopt;
  catalogue::TableRecords<WarehouseRecord> records(*table);
  const auto found = records.seek(kByCode, catalogue::padded(unitAndNumber, records.width("KOD")));
  if (!found || table->deleted()) return std::nullopt;
  return found->record;
}

bool userMayUseWarehouse(std::string_view unitAndNumber, bool tell) {
  const session::UserSession& session = session::UserSession::current();
  if (session.right(2)) return true;
  const std::optional<WarehouseRecord> warehouse = findWarehouse(unitAndNumber);
  bool admitted = false;
  if (warehouse) {
    catalogue::TableUse table(kWarehousesTable, "");
    admitted = table && table->layout().find("UZYT") >= 0 && namesUser(warehouse->users, session.user.number);
  }
  if (!admitted && tell) catalogue::ask(catalogue::polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return admitted;
}

}  // namespace gm::documents
