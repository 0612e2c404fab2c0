/*
 * Finds the tables of either set by alias in the current context's work areas and answers
 * questions about document keys by seeking a text prefix and, where several records matter,
 * walking on while the key still starts with it. These look-ups change order and record under a
 * TablePlace, which restores both on each way out. nextRecordNumber instead keeps the order
 * already set and moves the cursor back itself.
 */
#include "warehouse/documents/document_tables.h"

#include <cstdlib>

#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::documents {
namespace {

table::Table* byAlias(std::string_view alias) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf(alias);
  return area > 0 ? areas.table(area) : nullptr;
}

}  // namespace

table::Table* headerTable(SetSide side) { return byAlias(side == SetSide::Browsed ? "DO" : "OB"); }
table::Table* positionTable(SetSide side) { return byAlias(side == SetSide::Browsed ? "DOP" : "OBP"); }

TablePlace::TablePlace(table::Table& table)
    : table_(table), order_(table.order()), recno_(table.eof() ? 0 : table.recno()) {}

TablePlace::~TablePlace() {
  // The order goes back before the record, so that the cursor is placed in the caller's order and
  // not in the look-up's.
  table_.setOrder(order_);
  table_.goTo(recno_);
}

std::uint32_t nextRecordNumber(table::Table& table) {
  const std::uint32_t current = table.recno();
  table.skip(1);
  const std::uint32_t next = table.recno();
  table.goTo(current);
  return next;
}

// Meeting `except` does not end the walk, since another record may share the prefix: with records
// 5 and 9 under it and `except` 5, the answer is true at 9.
bool keyExists(table::Table* table, const std::string& prefix, std::uint32_t except) {
  if (table == nullptr) return false;
  TablePlace place(*table);
  table->setOrder(kDocumentKeyOrder);
  if (!table->seek(xbase::Value(prefix), false, false)) return false;
  for (; table->valid() && table->keyValue().strOr("").starts_with(prefix); table->next())
    if (table->recno() != except) return true;
  return false;
}

std::vector<StoredPosition> documentPositions(table::Table& positions, const DocumentKey& key) {
  TablePlace place(positions);
  const catalogue::RecordMap<DocumentPosition> map(positions.layout());
  std::vector<StoredPosition> found;
  const std::string prefix = key.text();
  positions.setOrder(kDocumentKeyOrder);
  if (!positions.seek(xbase::Value(prefix), false, false)) return found;
  for (; positions.valid() && positions.keyValue().strOr("").starts_with(prefix); positions.next())
    found.push_back({positions.recno(), map.read(positions)});
  return found;
}

int highestPosition(table::Table* positions, const std::string& prefix) {
  if (positions == nullptr) return 0;
  TablePlace place(*positions);
  positions->setOrder(kDocumentKeyOrder);
  if (!positions->seek(xbase::Value(prefix), false, true)) return 0;
  const std::string key(positions->keyValue().strOr(""));
  // The position is the tail of the key, so a tail of "  12" gives 12, and one without digits or a
  // key shorter than the tail gives 0.
  return key.size() >= kPositionWidth ? std::atoi(key.substr(key.size() - kPositionWidth).c_str()) : 0;
}

std::string keyUpToNumber(const DocumentKey& key) {
  return kindKey(key.unit, key.warehouse, key.kind, key.sign) + catalogue::padded(key.number, kNumberWidth);
}

}  // namespace gm::documents
