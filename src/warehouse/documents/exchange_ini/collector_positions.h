// DOPPOZTXT: positions added to the working document the register shows
// from a data collector's file, one per line "index,quantity,sale
// price,purchase price" (the prices may be left out), numbered on from the
// document's last position and written together as one unit of work. An
// index missing from the product file is asked about, once, before the
// document is held: the product form preset with the index ("Dopisz
// indeks"; the line is written either way) or the line passed over. A
// line that is not an index and numbers, or whose values the position form
// would refuse or its fields could not hold, changes nothing and is listed
// to the user with the reason.
//
// collectorPositions is pure; the rest acts on the register's tables and
// the console. One thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

struct CollectorPositions {
  std::vector<DocumentPosition> positions;
  std::vector<std::vector<std::string>> lines;  // each position's line
  int skipped = 0;                   // lines passed over by the user
  std::vector<std::string> refused;  // lines refused: the line, " - ", the reason
};

// The line refused, as the user is shown it.
std::string refusedLine(const std::vector<std::string>& fields, const std::string& reason);

// The positions of the records for the header, the first numbered
// `firstNumber`; `unitOf` gives a product's unit, or nothing when the
// product is missing and the line is to be passed over. Asks `unitOf` only
// about lines that are an index and numbers the position form takes.
CollectorPositions collectorPositions(const DocumentHeader& header, const std::vector<std::vector<std::string>>& records,
                                      int firstNumber,
                                      const std::function<std::optional<std::string>(const std::string&)>& unitOf);

// DOPPOZTXT.
void registerCollectorPositions(xbase::FunctionTable& table);

}  // namespace gm::documents
