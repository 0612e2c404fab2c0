/*
 * Opens, empties, closes and erases the work table, and clamps numbers too large for its fields.
 * One fixed work area serves every such table, so only one is open at a time in a context. The
 * functions taking a code build the file name and alias and pass them to the named ones, which do
 * the work. A successful opening leaves the work area selected; a failed one goes back to the
 * caller's.
 */
#include "warehouse/reports/work_table.h"

#include <optional>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/number_fit.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::reports {

namespace {

std::string fileOf(std::string_view code) { return "ROB" + std::string(code) + ".DBF"; }

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

// B1 and B2 both give "B" and so the file ROBB.DBF; 12 stays 12.
std::string workTableCode(std::string_view report) {
  return report.starts_with("B") ? std::string("B") : std::string(report);
}

bool workTableLeft(std::string_view code) { return native::fileExists(fileOf(code)); }

table::Table* openWorkTable(std::string_view code, std::vector<catalogue::FieldPattern> fields) {
  return openNamedWorkTable(fileOf(code), "ROB" + std::string(code), std::move(fields));
}

table::Table* openNamedWorkTable(const std::string& file, const std::string& alias,
                                 std::vector<catalogue::FieldPattern> fields) {
  // A table still open under the same alias is closed first, its file kept; one with another alias
  // is not touched by this call.
  closeNamedWorkTable(alias, false);
  const int caller = areas().current();
  catalogue::TableDescriptor descriptor = catalogue::adHocTable(kWorkTableArea, alias, std::nullopt, file,
                                                                std::nullopt, std::nullopt, {}, std::move(fields));
  if (!catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), "APEX") ||
      areas().table(kWorkTableArea) == nullptr) {
    areas().select(caller);
    catalogue::ask(codepage::pl852("Nie powiodło się skasowanie poprzedniego zbioru roboczego"), {});
    return nullptr;
  }
  table::Table& work = *areas().table(kWorkTableArea);
  // The file may still hold the rows of an earlier run, so it is emptied before the caller gets
  // it.
  work.zap();
  // Nobody else opens the table and it is emptied at each use, so its rows
  // go out in large blocks (closing it writes what is kept).
  work.beginBlockWrites();
  areas().select(kWorkTableArea);
  return &work;
}

void closeWorkTable(std::string_view code, bool erase) { closeNamedWorkTable("ROB" + std::string(code), erase); }

void closeNamedWorkTable(const std::string& alias, bool erase) {
  table::Table* work = areas().table(kWorkTableArea);
  // The alias check keeps a late or repeated close from shutting another report's table in the
  // shared area.
  if (work == nullptr || work->alias() != alias) return;
  // The path is copied while the table is open, as the table is not to be used after close(); the
  // file is removed only after that.
  const std::string path = work->path();
  areas().close(kWorkTableArea);
  if (erase) native::removeFile(path);
}

// Writes only on overflow: a number that fits, or a field the table lacks, gives true and leaves
// the record as it is, so the row must be written separately.
bool storeClamped(table::Table& table, std::string_view field, double value) {
  const int slot = table.layout().find(field);
  if (slot < 0 || catalogue::numberFits(table.layout().field(slot), value)) return true;
  // The sign matters because a minus takes a place: 13 characters with two decimals hold
  // 9999999999.99 but only -999999999.99.
  const double limit = catalogue::fieldLimit(table.layout().field(slot), value < 0);
  table.setField(slot, xbase::Value(value < 0 ? -limit : limit));
  catalogue::ask(codepage::pl852("UWAGA!;Przekroczenie zakresu pola: ") + std::string(field) + " w: " + table.alias(),
                 {});
  return false;
}

}  // namespace gm::reports
