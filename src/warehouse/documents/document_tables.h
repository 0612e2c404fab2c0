// The register's document tables by their aliases - the set being browsed
// (DO headers, DOP positions) and the other set (OB, OBP) - and the
// look-ups the hooks make in them: whether a key exists (numbers,
// duplicates, approved parts), the positions of a document, the highest
// position number.
//
// Every look-up gives the table its order and record back (TablePlace), so
// the register's page finds its record where it left it. Acts on the
// current context's work areas; one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"
#include "warehouse/documents/consolidation_rules.h"
#include "warehouse/documents/document_records.h"

namespace gm::documents {

enum class SetSide { Browsed, Other };

inline constexpr int kDocumentKeyOrder = 1;

table::Table* headerTable(SetSide side);    // DO or OB; nullptr when not open
table::Table* positionTable(SetSide side);  // DOP or OBP

// A table's order and record, given back when the scope ends.
class TablePlace {
 public:
  explicit TablePlace(table::Table& table);
  ~TablePlace();
  TablePlace(const TablePlace&) = delete;
  TablePlace& operator=(const TablePlace&) = delete;

 private:
  table::Table& table_;
  int order_;
  std::uint32_t recno_;
};

// The record after the current one in the table's order (a gap left by a
// record that goes is closed on it); the cursor stays.
std::uint32_t nextRecordNumber(table::Table& table);

// Whether a record whose document key (order 1) starts with `prefix`
// exists in the table, other than record `except`.
bool keyExists(table::Table* table, const std::string& prefix, std::uint32_t except = 0);

// The positions of the document in position order.
std::vector<StoredPosition> documentPositions(table::Table& positions, const DocumentKey& key);

// The highest POZYCJA under the key prefix (0 when none).
int highestPosition(table::Table* positions, const std::string& prefix);

// The header key text with its counter-unit and counter-warehouse, and the
// prefix up to the number (any counter-warehouse).
std::string keyUpToNumber(const DocumentKey& key);

}  // namespace gm::documents

namespace gm::documents {

// The table's current record as a typed record.
template <class Record>
Record currentRecord(table::Table& table) {
  return catalogue::RecordMap<Record>(table.layout()).read(table);
}

}  // namespace gm::documents
