#include "warehouse/cards/work_table.h"

#include <optional>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/catalogue/dbf_open.h"
#include "library/output/output_chooser.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::cards {
namespace {

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

WorkTable::WorkTable(int area, std::string alias, std::string file, std::vector<catalogue::FieldPattern> fields)
    : area_(area) {
  const int caller = areas().current();
  catalogue::TableDescriptor descriptor = catalogue::adHocTable(area, std::move(alias), std::nullopt, std::move(file),
                                                                std::nullopt, "05_BA2", {}, std::move(fields));
  valid_ = catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), "APEX") && areas().table(area) != nullptr;
  areas().select(caller);
  if (!valid_) return;
  table().zap();
  // Nobody else opens the table and it is emptied at each run, so its rows
  // go out in large blocks (closing it writes what is kept).
  table().beginBlockWrites();
  path_ = table().path();
}

WorkTable::~WorkTable() {
  if (!valid_) return;
  try {
    areas().close(area_);
  } catch (const xbase::RuntimeError&) {
    // The rows kept for the file could not be written: the file goes anyway.
  }
  native::removeFile(path_);
}

bool WorkTable::validOrTold() const {
  if (!valid_)
    catalogue::ask(catalogue::polish("Nie można skasować zbioru roboczego;Prawdopodobnie zbiór używany z innego stanowiska"),
                   {});
  return valid_;
}

table::Table& WorkTable::table() const { return *areas().table(area_); }

void WorkTable::print(const output::ReportRequest& report, const ReportDevice& device) const {
  if (!valid_) return;
  const table::AreaSelection selected(areas(), area_);
  table::Table& rows = table();
  const std::uint32_t recno = rows.recno();
  rows.first();
  if (device) {
    device(report);
  } else {
    output::ChooserRequest request;
    request.report = report;
    output::chooseOutput(request);
  }
  rows.goTo(recno);
}

}  // namespace gm::cards
