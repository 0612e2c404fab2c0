// What the date checks read from the approved set: the warehouse's last
// stocktaking date (the later of 1 January of the warehouse year and the
// latest approved IW document of the warehouse, either sign) and the
// latest posting month of an approved document's positions.
//
// Opens the approved headers and positions (catalogue 76, 77) for the call
// unless they are open; one thread.
#pragma once

#include <optional>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

xbase::Date lastStocktakingDate(std::string_view warehouse, const cards::WarehouseMonth& month);

// Year x 100 + month of the latest DATAKS, none without positions.
std::optional<int> latestPostingMonth(const DocumentKey& key);

}  // namespace gm::documents
