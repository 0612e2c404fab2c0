/*
 * Two read-only scans of the approved set. Each opens its table for the call, walks the records
 * whose document key begins with a given text and keeps the largest value met. When the table
 * cannot be opened, the first answers with 1 January and the second with none, so callers get no
 * separate sign of the failure.
 */
#include "warehouse/documents/approved_lookups.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"

namespace gm::documents {

xbase::Date lastStocktakingDate(std::string_view warehouse, const cards::WarehouseMonth& month) {
  // The floor of the result: a warehouse without IW documents, or with older ones only, gets this
  // date.
  xbase::Date latest = xbase::Date::fromYmd(month.year, 1, 1);
  catalogue::TableUse use(tablesOf(DocumentSet::Approved).headers, "");
  if (!use) return latest;
  catalogue::TableRecords<DocumentHeader> headers(*use);
  // Unit, warehouse and kind: either sign.
  const std::string prefix = kindKey("M", warehouse, kindCode(DocumentKind::IW), " ").substr(0, 6);
  for (const auto& held : headers.every(kDocumentKeyOrder, prefix))
    latest = std::max(latest, held.record.date);
  return latest;
}

std::optional<int> latestPostingMonth(const DocumentKey& key) {
  catalogue::TableUse use(tablesOf(DocumentSet::Approved).positions, "");
  if (!use) return std::nullopt;
  catalogue::TableRecords<DocumentPosition> positions(*use);
  std::optional<int> latest;
  for (const auto& held : positions.every(kDocumentKeyOrder, key.text())) {
    const std::optional<cards::WarehouseMonth> month = cards::readWarehouseMonth(held.record.postedMonth);
    // A month that cannot be read is passed over, so a document with only such months gives none.
    if (month) latest = std::max(latest.value_or(0), month->ordinal());
  }
  return latest;
}

}  // namespace gm::documents
