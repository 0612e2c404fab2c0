/*
 * Makes a suite table that cannot be used yet, from the caller's base fields joined with the
 * catalogue's descriptor.
 */
#include "library/catalogue/suite_table_creation.h"

#include <optional>
#include <vector>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {

bool createSuiteTable(int number, std::string_view baseFields) {
  if (TableUse(number, "E")) return true;
  std::optional<TableDescriptor> descriptor = findTable(number);
  if (!descriptor) return false;
  std::vector<FieldPattern> fields = fieldsFromText(baseFields);
  // Base fields go in front, so they come first in the pattern.
  fields.insert(fields.end(), descriptor->fields.begin(), descriptor->fields.end());
  descriptor->fields = std::move(fields);
  // Lives until the open has returned, so the caller's work areas come back on success and on
  // failure alike.
  const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
  return dbfOpen(prepare(*descriptor), "APEC");
}

}  // namespace gm::catalogue
