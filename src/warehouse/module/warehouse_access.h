// The session user's warehouse access lists (UPRDMG): the warehouses whose
// user list (UZYT of the warehouse table, blank-separated numbers) names
// the user, and the filters that keep the warehouse table and the stock
// cards to them. Users with access level 2 or better are not restricted.
//
// Codes are compared whole: the filters call a membership test on the
// list (GMMAGDOST, GMKMDOST) instead of a substring test on the codes run
// together, and no code read from a table is ever put into filter text.
// DAJFIM, DAJFIKM, DAJFIW, DAJUPRMG, OTWJORG, OTWKM.
//
// Kept per session as a context extension; built once by the full module's
// start, so in other run modes a restricted user is refused wherever the
// opens are used. Not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

inline constexpr int kWarehouseTable = 83;
inline constexpr int kStockCardTable = 72;

struct WarehouseAccess {
  explicit WarehouseAccess(xbase::Context&) {}
  static WarehouseAccess& current();

  std::vector<std::string> codes;  // KOD values, trimmed: kind letter + number ("M  1")
  bool hasWarehouse = true;        // false once a build found none

  bool admitsCode(std::string_view code) const;             // warehouse table KOD
  bool admitsWarehouseNumber(std::string_view number) const;  // stock card MAGAZYN
  std::string warehouseFilter() const;                      // DAJFIM; empty: none
  std::string stockCardFilter() const;                      // DAJFIKM
  std::string warehouseNumbers() const;                     // DAJFIW: " 5 12"
};

// UPRDMG.
void buildWarehouseAccess();

// OTWJORG / OTWKM: opens the table with the user's filter; false with a
// message when the user may use no warehouse.
bool openWarehouses();
bool openStockCards();

void registerWarehouseAccessFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
