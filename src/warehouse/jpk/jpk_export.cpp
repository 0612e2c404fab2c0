/*
 * Takes an export from ready answers to a finished file. A correction is refused before any file
 * is created; otherwise the head, the warehouse line, the groups and the closing tag go into one
 * JpkFile in that order. A return before finish() leaves the removal to the JpkFile destructor.
 */
#include "warehouse/jpk/jpk_export.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/jpk/jpk_file.h"

namespace gm::jpk {
std::optional<std::string> warehouseName(std::string_view code) {
  const std::optional<documents::FoundWarehouse> found = documents::findWarehouse(code);
  if (!found) return std::nullopt;
  return found->record.name;
}

ExportResult writeJpkMag(const ExportAnswers& answers, std::vector<std::string>& missing) {
  missing.clear();
  if (answers.subject.correction) {
    missing.push_back(catalogue::polish("korekta (plik JPK_MAG (1) przyjmuje tylko złożenie)"));
    return ExportResult::Incomplete;
  }
  JpkFile file(answers.path);
  if (!file.ok()) return ExportResult::WriteFailed;
  appendHead(file.buffer(), answers.subject, answers.from, answers.to, answers.created);
  appendWarehouse(file.buffer(), answers.warehouse, answers.warehouseName);
  const GroupRequest request{answers.warehouse, answers.from, answers.to, answers.scope,
                             documents::quantityDecimals(), &missing};
  // `missing` is filled while the groups are written, so it can be judged only after this call,
  // when part of the file may already be on disk.
  if (!appendGroups(file, request)) return ExportResult::TablesMissing;
  // The file is removed unless finished.
  if (!missing.empty()) return ExportResult::Incomplete;
  appendEnd(file.buffer());
  return file.finish() ? ExportResult::Written : ExportResult::WriteFailed;
}

}  // namespace gm::jpk
