// How the change register names a changed record: by the alias (or the
// file name) of its table, the identifying fields of the suite's tables -
// the product index of cards, the kind, sign and number of documents, the
// customer symbol and so on - as SYMBOL, the second key MAG, the position
// POZYCJA, the extra INFO and the second key of the "DOPISANO" and
// "SKASOWANO" rows. Fields a table lacks stay empty; a table not known
// here leaves everything empty.
//
// Reads the record under the table's cursor and, for a few tables, memory
// variables of the session (R_NRPOZ, R_NRNAP). Not thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "platform/table/table.h"

namespace gm::changes {

struct RecordIdentity {
  std::string symbol;
  std::string warehouse;
  std::string position;
  std::string info;
  std::string secondKey;
};

// `tableName`: the file name in lower case without ".dbf".
RecordIdentity identifyRecord(table::Table& table, std::string_view tableName);

}  // namespace gm::changes
