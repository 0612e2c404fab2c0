/*
 * Builds the list of warehouses a restricted user may use and limits table opens to it.
 * buildWarehouseAccess fills the list, and the filter methods return the text of a call to a
 * registered membership function, which leads back to the list when the filter is evaluated. The
 * functions must therefore be registered before a filter is used, and the list built before the
 * opens, which refuse a restricted user while it is empty.
 */
#include "warehouse/module/warehouse_access.h"

#include <algorithm>
#include <sstream>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::warehouse {

namespace {

using catalogue::trimmed;

// Compares whole words: user 12 is found in "5 12" but not in "112".
bool listsUser(std::string_view users, const std::string& number) {
  std::istringstream words{std::string(users)};
  std::string word;
  while (words >> word)
    if (word == number) return true;
  return false;
}

table::Table* openedTable(int number) {
  if (!catalogue::openTable(number, "O")) return nullptr;
  return xbase::context().extension<table::WorkAreas>().table(number);
}

// Users with right 2 get the table without a filter; others need a non-empty one.
bool openRestricted(int number, const std::string& filter, const char* utf8Refusal) {
  table::Table* t = openedTable(number);
  if (!t) return false;
  if (session::UserSession::current().right(2)) return true;
  const WarehouseAccess& access = WarehouseAccess::current();
  // Before a build hasWarehouse is still true, so the empty filter is what refuses the user then;
  // opening without it would show the whole table.
  if (access.hasWarehouse && !filter.empty()) {
    t->setFilter(filter);
    return true;
  }
  if (xbase::DialogPort* port = xbase::context().dialogPort()) port->alert(codepage::pl852(utf8Refusal), {});
  return false;
}

}  // namespace

WarehouseAccess& WarehouseAccess::current() { return xbase::context().extension<WarehouseAccess>(); }

bool WarehouseAccess::admitsCode(std::string_view code) const {
  return std::find(codes.begin(), codes.end(), trimmed(code)) != codes.end();
}

// The kind letter is dropped and both sides are trimmed: "M  1" leaves "1", which matches a card's
// "  1". Codes of different kinds with the same number match alike.
bool WarehouseAccess::admitsWarehouseNumber(std::string_view number) const {
  const std::string wanted = trimmed(number);
  return std::any_of(codes.begin(), codes.end(), [&](const std::string& code) { return trimmed(code.substr(1)) == wanted; });
}

// An empty text means that no warehouse is listed, not that the user is unrestricted.
std::string WarehouseAccess::warehouseFilter() const { return codes.empty() ? std::string() : "GMMAGDOST(FIELD->KOD)"; }

std::string WarehouseAccess::stockCardFilter() const {
  return codes.empty() ? std::string() : "GMKMDOST(FIELD->MAGAZYN)";
}

// Each number gets a blank before it, the first too: "M  5" and "M 12" give " 5 12".
std::string WarehouseAccess::warehouseNumbers() const {
  std::string numbers;
  for (const std::string& code : codes) numbers.append(" ").append(trimmed(std::string_view(code).substr(1)));
  return numbers;
}

// The list is cleared before the rights test, so an unrestricted user ends with an empty list and
// hasWarehouse untouched.
void buildWarehouseAccess() {
  WarehouseAccess& access = WarehouseAccess::current();
  access.codes.clear();
  const session::UserSession& session = session::UserSession::current();
  if (session.right(2)) return;
  table::Table* warehouses = openedTable(kWarehouseTable);
  if (warehouses) {
    const std::string number = trimmed(session.user.number);
    const int code = warehouses->layout().find("KOD");
    const int users = warehouses->layout().find("UZYT");
    for (warehouses->first(); !warehouses->eof(); warehouses->skip())
      if (listsUser(warehouses->field(users).strOr(""), number)) access.codes.push_back(trimmed(warehouses->field(code).strOr("")));
  }
  // A warehouse table that could not be opened also leaves the list empty and so counts as no
  // access.
  if (access.codes.empty()) access.hasWarehouse = false;
}

bool openWarehouses() {
  return openRestricted(kWarehouseTable, WarehouseAccess::current().warehouseFilter(), "Brak uprawnień do magazynów");
}

bool openStockCards() {
  return openRestricted(kStockCardTable, WarehouseAccess::current().stockCardFilter(),
                        "Brak uprawnień do kartotek magazynowych");
}

void registerWarehouseAccessFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  using xbase::Value;
  table.add("UPRDMG", [](Args&) { buildWarehouseAccess(); return Value(); }, Reach::Program);
  table.add("DAJFIM", [](Args&) { return Value(WarehouseAccess::current().warehouseFilter()); }, Reach::Expressions);
  table.add("DAJFIKM", [](Args&) { return Value(WarehouseAccess::current().stockCardFilter()); }, Reach::Expressions);
  table.add("DAJFIW", [](Args&) { return Value(WarehouseAccess::current().warehouseNumbers()); }, Reach::Expressions);
  table.add("DAJUPRMG", [](Args&) { return Value(WarehouseAccess::current().hasWarehouse); }, Reach::Expressions);
  // Names and reach are tied to the filter texts above: a renamed function, or one that
  // expressions cannot call, would break the filters.
  table.add("GMMAGDOST", [](Args& args) { return Value(WarehouseAccess::current().admitsCode(args[0].strOr(""))); },
            Reach::Expressions);
  table.add("GMKMDOST", [](Args& args) {
    return Value(WarehouseAccess::current().admitsWarehouseNumber(args[0].strOr("")));
  }, Reach::Expressions);
  table.add("OTWJORG", [](Args&) { return Value(openWarehouses()); }, Reach::Program);
  table.add("OTWKM", [](Args&) { return Value(openStockCards()); }, Reach::Program);
}

}  // namespace gm::warehouse
