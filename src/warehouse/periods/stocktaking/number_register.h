// The register of stocktaking numbers (LISTIW) or repricing numbers
// (LISTPRZE): a small table without an index, read from the top. Used by
// the stocktaking and repricing tables; the caller holds the table open.
// One thread.
#pragma once

#include <optional>
#include <string>

#include "library/catalogue/table_records.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

using NumberRegister = catalogue::TableRecords<NumberEntry>;

std::optional<catalogue::Held<NumberEntry>> findNumberEntry(NumberRegister& list, const std::string& number);
// Adds the entry unless its number is there.
void addNumberEntry(NumberRegister& list, const NumberEntry& entry);
// Blanks and deletes the number's entry.
void dropNumberEntry(NumberRegister& list, const std::string& number);

}  // namespace gm::stocktaking
