/*
 * Opens a report's scratch table empty, and closes and deletes it afterwards. The two calls must
 * be given the same area and alias, since erasing checks both.
 */
#include "warehouse/periods/stocktaking/report_work_table.h"

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::stocktaking {

namespace {

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

table::Table* openReportWorkTable(int area, const std::string& alias, const std::string& file,
                                  std::vector<catalogue::FieldPattern> fields) {
  // Opening may change the selected area, so the caller's is put back on success and failure
  // alike.
  const int caller = areas().current();
  catalogue::TableDescriptor descriptor =
      catalogue::adHocTable(area, alias, std::nullopt, file, std::nullopt, std::nullopt, {}, std::move(fields));
  const bool opened = catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), "APEX");
  areas().select(caller);
  if (!opened || areas().table(area) == nullptr) {
    catalogue::ask(catalogue::polish("Nie powiodło się skasowanie poprzedniego zbioru roboczego"), {});
    return nullptr;
  }
  table::Table* work = areas().table(area);
  // Rows left in the file by a report that did not reach its end are dropped here.
  work->zap();
  // Nobody else opens the table and it is emptied at each use, so its rows
  // go out in large blocks (closing it writes what is kept).
  work->beginBlockWrites();
  return work;
}

void eraseReportWorkTable(int area, const std::string& alias) {
  table::Table* work = areas().table(area);
  // The alias check spares a different table that has since taken the area.
  if (work == nullptr || work->alias() != alias) return;
  // The path is read first, because the table object cannot be relied on once its area is closed.
  const std::string path = work->path();
  areas().close(area);
  native::removeFile(path);
}

}  // namespace gm::stocktaking
