/*
 * Decides from RODZ_DOK and ARCH which document set is browsed, and opens the tables the document
 * register works on. The browsed set always goes under the aliases DO and DOP and its counterpart
 * under OB and OBP, so other code can use the aliases without knowing the set. After a change of
 * those two variables, reopenSetTables must run for the aliases to follow.
 */
#include "warehouse/documents/document_sets.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::documents {
namespace {

using xbase::Value;

constexpr int kProducts = 71, kStockCards = 72, kLots = 73, kWarehouses = 83, kBarcodes = 90;
constexpr int kCustomers = 33, kSubstitutes = 48, kPatternTable = 70;
constexpr const char* kGoodsOnly = "FIELD->TOWAR==\"T\".OR.FIELD->TOWAR==\" \"";

const Value* variable(std::string_view name) { return xbase::context().memvars.find(name); }

// A variable that is missing or holds no text counts as unequal; the comparison is exact, so
// trailing blanks matter.
bool textIs(std::string_view name, std::string_view expected) {
  const Value* v = variable(name);
  return v && v->isText() && v->str() == expected;
}

bool open(int number, std::string_view alias = {}) {
  catalogue::PrepareOptions options;
  options.alias = std::string(alias);
  return catalogue::openTable(number, "", options);
}

bool openFiltered(int number, const std::string& filter) {
  if (!open(number)) return false;
  catalogue::openedTable(number)->setFilter(filter);
  return true;
}

// The warehouses, kept to the user's through the access functions when they
// are registered.
bool openWarehouses() {
  // The access function stands in for the plain opening only when MEMJO is "T" and it is
  // registered; a result that is not logical counts as failure.
  if (textIs("MEMJO", "T") && xbase::functions().find("OTWJORG"))
    return xbase::functions().call("OTWJORG", xbase::ValueList{}).logicalOr(false);
  return open(kWarehouses);
}

bool openSets() {
  const DocumentSet browsed = browsedSet();
  const SetTables mine = tablesOf(browsed);
  const SetTables other = tablesOf(otherSet(browsed));
  // The chain stops at the first table that fails to open.
  return open(mine.headers, "DO") && open(mine.positions, "DOP") && open(other.headers, "OB") &&
         open(other.positions, "OBP");
}

bool openCustomers(std::string_view kind) {
  if (!open(kCustomers)) return false;
  table::Table* customers = catalogue::openedTable(kCustomers);
  const int code = customers->layout().find("KLIENT");
  // DL_KH takes the width of the KLIENT field, and is left untouched when the table has no such
  // field.
  if (code >= 0) {
    xbase::context().memvars.declarePublic("DL_KH");
    xbase::context().memvars.assign("DL_KH", Value(customers->layout().field(code).width));
  }
  // Purchases (PZ) and sales (WZ) get their own customer order, set only if the table has that
  // many; other kinds keep the order it was opened with.
  if (kind == "PZ" && customers->orderCount() >= 3) customers->setOrder(3);
  if (kind == "WZ" && customers->orderCount() >= 4) customers->setOrder(4);
  return true;
}

}  // namespace

DocumentSet browsedSet() {
  // ARCH counts only while RODZ_DOK is "O"; with any other value the working set is browsed.
  if (!textIs("RODZ_DOK", "O")) return DocumentSet::Working;
  const Value* archive = variable("ARCH");
  return archive && archive->logicalOr(false) ? DocumentSet::Archive : DocumentSet::Approved;
}

// Not its own inverse: both approved and archive pair with working, but working pairs with
// approved.
DocumentSet otherSet(DocumentSet browsed) {
  return browsed == DocumentSet::Working ? DocumentSet::Approved : DocumentSet::Working;
}

// Tables opened before a failure are not closed here, so the caller must do that.
bool openDocumentTables(std::string_view kind, bool start) {
  table::SavedAreaState saved(xbase::context().extension<table::WorkAreas>());
  if (!open(kCountersTable) || !openFiltered(kProducts, kGoodsOnly) || !openSets()) return false;
  if (textIs("MEMKM", "T") && !open(kStockCards)) return false;
  if (textIs("MKCKMCENA", "R") && !open(kLots)) return false;
  if (!openWarehouses()) return false;
  // The register's start needs no barcodes, customers or substitutes, so kind plays no part in
  // that case.
  if (start) return true;
  return open(kBarcodes) && openCustomers(kind) && open(kSubstitutes);
}

bool reopenSetTables() {
  // The aliases are fixed, so the old set must release them before the new one can take them;
  // those not open are skipped.
  for (const char* alias : {"DO", "DOP", "OB", "OBP"})
    if (xbase::context().extension<table::WorkAreas>().areaOf(alias) > 0) catalogue::closeTable(std::string(alias));
  return openSets();
}

void registerDocumentSetFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  table.add("OPEN_ZB", [](Args& a) {
    return Value(openDocumentTables(a[0].strOr(""), a[1].strOr("") == "START"));
  }, xbase::Reach::Program);
  table.add("OPENWZOR", [](Args&) {
    if (!open(kPatternTable)) return Value(false);
    // UST_DLUGE is optional: without it an opened table is success enough, with it its own result
    // is returned.
    const xbase::FunctionTable& functions = xbase::functions();
    return functions.find("UST_DLUGE") ? functions.call("UST_DLUGE", xbase::ValueList{}) : Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
