// The work-table row under the report driver's cursor, typed: the layout
// hooks read the current record of the current work area through the row
// type's field names (report_rows.h). One thread.
#pragma once

#include "library/catalogue/record_map.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::reports {

template <class Row>
Row currentRow() {
  table::Table* table = xbase::context().extension<table::WorkAreas>().currentTable();
  if (table == nullptr || table->eof()) return Row{};
  return catalogue::RecordMap<Row>(table->layout()).read(*table);
}

}  // namespace gm::reports
