#include "warehouse/reports/document_walk.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "library/catalogue/record_map.h"
#include "platform/table/table.h"

namespace gm::reports {

namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;

// Gives a table its filter, order and record back.
class TablePosition {
 public:
  explicit TablePosition(table::Table& table)
      : table_(table), order_(table.order()), recno_(table.eof() ? 0 : table.recno()) {
    table_.setOrder(0);
  }
  ~TablePosition() {
    table_.setOrder(order_);
    table_.goTo(recno_ != 0 ? recno_ : table_.recordCount() + 1);
  }
  TablePosition(const TablePosition&) = delete;
  TablePosition& operator=(const TablePosition&) = delete;

 private:
  table::Table& table_;
  int order_;
  std::uint32_t recno_;
};

// Every record of the table in record order, read in large chunks,
// skipping deleted ones (the table's own filter does not apply: the
// report's conditions are typed).
template <class Record, class Visit>
void readAll(table::Table& table, Visit&& visit) {
  const catalogue::RecordMap<Record> map(table.layout());
  table.scanAll([&](std::uint32_t) {
    if (!table.deleted()) visit(map.read(table));
  });
}

}  // namespace

DocumentWalk tableWalk(table::Table& headers, table::Table& positions, const DocumentConditions& conditions) {
  return [&headers, &positions, &conditions](const PositionVisitor& visit) {
    std::unordered_map<std::string, DocumentHeader> accepted;
    {
      TablePosition keep(headers);
      readAll<DocumentHeader>(headers, [&](DocumentHeader header) {
        if (conditions.acceptsHeader(header)) accepted.emplace(header.key.text(), std::move(header));
      });
    }
    TablePosition keep(positions);
    readAll<DocumentPosition>(positions, [&](const DocumentPosition& position) {
      if (!conditions.acceptsPosition(position)) return;
      const auto header = accepted.find(position.key.text());
      if (header != accepted.end()) visit(header->second, position);
    });
  };
}

DocumentWalk memoryWalk(std::vector<DocumentHeader> headers, std::vector<DocumentPosition> positions,
                        const DocumentConditions& conditions) {
  return [headers = std::move(headers), positions = std::move(positions), &conditions](const PositionVisitor& visit) {
    for (const DocumentPosition& position : positions) {
      if (!conditions.acceptsPosition(position)) continue;
      for (const DocumentHeader& header : headers)
        if (header.key == position.key && conditions.acceptsHeader(header)) visit(header, position);
    }
  };
}

}  // namespace gm::reports
