// The register of stocktaking numbers (LISTIW) or repricing numbers
// (LISTPRZE): a small table without an index, read from the top. Used by
// the stocktaking and repricing tables and registers; the caller holds
// the table open. One thread.
#pragma once

#include <optional>
#include <string>

#include "library/catalogue/table_records.h"
#include "platform/console/console.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

using NumberRegister = catalogue::TableRecords<NumberEntry>;

std::optional<catalogue::Held<NumberEntry>> findNumberEntry(NumberRegister& list, const std::string& number);
// Adds the entry unless its number is there.
void addNumberEntry(NumberRegister& list, const NumberEntry& entry);
// Blanks and deletes the number's entry.
void dropNumberEntry(NumberRegister& list, const std::string& number);
// The entry the user picks from the list under the title ("WYBIERZ
// REMANENT", "WYBIERZ PRZECENĘ"); none on Esc or when the list is empty.
std::optional<NumberEntry> chosenNumber(console::Console& console, NumberRegister& list, const std::string& title);

}  // namespace gm::stocktaking
